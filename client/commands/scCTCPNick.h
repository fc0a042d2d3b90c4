// /CTCP: sends a CTCP query to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scCTCPNick : public CSlashCommand {
public:
    C_scCTCPNick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
