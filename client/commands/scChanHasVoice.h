// /ChanHasVoice: tells a script whether a nick has voice in a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scChanHasVoice : public CSlashCommand {
public:
    C_scChanHasVoice();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
