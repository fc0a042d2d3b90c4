// /CTCP: sends a CTCP query to a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scCTCPChan : public CSlashCommand {
public:
    C_scCTCPChan();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
