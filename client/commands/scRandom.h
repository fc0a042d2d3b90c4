// /Random: gives a script a random number.
#pragma once

#include "commands/SlashCommand.h"

class C_scRandom : public CSlashCommand {
public:
    C_scRandom();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
