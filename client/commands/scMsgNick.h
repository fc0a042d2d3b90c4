// /msg: sends a message to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scMsgNick : public CSlashCommand {
public:
    C_scMsgNick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
