// /mode: sets or asks a channel's modes.
#pragma once

#include "commands/SlashCommand.h"

class C_scModeChan : public CSlashCommand {
public:
    C_scModeChan();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
