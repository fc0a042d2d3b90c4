// /StrMid: gives a script part of a string.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrMid : public CSlashCommand {
public:
    C_scStrMid();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
