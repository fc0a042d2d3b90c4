// /GlobOps: sends a message to every operator of the network.
#pragma once

#include "commands/SlashCommand.h"

class C_scGlobOps : public CSlashCommand {
public:
    C_scGlobOps();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
