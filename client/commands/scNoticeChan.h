// /notice: sends a notice to a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scNoticeChan : public CSlashCommand {
public:
    C_scNoticeChan();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
