// /StrRight: gives a script the end of a string.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrRight : public CSlashCommand {
public:
    C_scStrRight();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
