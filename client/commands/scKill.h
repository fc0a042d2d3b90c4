// /Kill: disconnects a user (operators).
#pragma once

#include "commands/SlashCommand.h"

class C_scKill : public CSlashCommand {
public:
    C_scKill();
    // Returns 0 if the words do not parse, 1 after the line is sent.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
