// /StrSplit: gives a script the words of a string.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrSplit : public CSlashCommand {
public:
    C_scStrSplit();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
