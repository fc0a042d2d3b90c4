// /msg: sends a message to a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scMsgChan : public CSlashCommand {
public:
    C_scMsgChan();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
