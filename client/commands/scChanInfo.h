// /ChanInfo: opens the channel-information window of a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scChanInfo : public CSlashCommand {
public:
    C_scChanInfo();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
