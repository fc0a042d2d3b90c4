// /CTCPReply: sends a CTCP reply to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scCTCPReply : public CSlashCommand {
public:
    C_scCTCPReply();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
