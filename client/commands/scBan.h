// /Ban: bans a mask, or the host of a nick, from a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scBan : public CSlashCommand {
public:
    C_scBan();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
