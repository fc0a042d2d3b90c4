// /ChanHasOps: tells a script whether a nick is an operator of a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scChanHasOps : public CSlashCommand {
public:
    C_scChanHasOps();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
