// /StrLower: gives a script a string in small letters.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrLower : public CSlashCommand {
public:
    C_scStrLower();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
