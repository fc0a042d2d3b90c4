// /Telnet: opens a telnet chat window to a host.
#pragma once

#include "commands/SlashCommand.h"

class C_scTelnet : public CSlashCommand {
public:
    C_scTelnet();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
