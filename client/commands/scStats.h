// /stats: asks a server for one of its statistics.
#pragma once

#include "commands/SlashCommand.h"

class C_scStats : public CSlashCommand {
public:
    C_scStats();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
