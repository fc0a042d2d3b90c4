// /StrFind: gives a script the position of one string in another.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrFind : public CSlashCommand {
public:
    C_scStrFind();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
