// /away: marks the user away, or back without a message.
#pragma once

#include "commands/SlashCommand.h"

class C_scAway : public CSlashCommand {
public:
    C_scAway();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
