// /Ping: sends a CTCP PING to measure the lag to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scPing : public CSlashCommand {
public:
    C_scPing();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
