// /ison: asks which of a list of nicks are on IRC.
#pragma once

#include "commands/SlashCommand.h"

class C_scIson : public CSlashCommand {
public:
    C_scIson();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
