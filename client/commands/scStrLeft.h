// /StrLeft: gives a script the start of a string.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrLeft : public CSlashCommand {
public:
    C_scStrLeft();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
