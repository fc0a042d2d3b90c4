// /Run: runs a program on this computer.
#pragma once

#include "commands/SlashCommand.h"

class C_scRun : public CSlashCommand {
public:
    C_scRun();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
