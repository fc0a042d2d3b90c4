// /dns: looks up a host name or address.
#pragma once

#include "commands/SlashCommand.h"

class C_scDns : public CSlashCommand {
public:
    C_scDns();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
