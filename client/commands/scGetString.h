// /GetString: asks the user for a line of text for a script.
#pragma once

#include "commands/SlashCommand.h"

class C_scGetString : public CSlashCommand {
public:
    C_scGetString();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
