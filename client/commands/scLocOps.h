// /LocOps: sends a message to the operators of this server.
#pragma once

#include "commands/SlashCommand.h"

class C_scLocOps : public CSlashCommand {
public:
    C_scLocOps();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
