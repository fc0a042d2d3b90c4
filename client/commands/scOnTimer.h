// /OnTimer: starts a script timer.
#pragma once

#include "commands/SlashCommand.h"

class C_scOnTimer : public CSlashCommand {
public:
    C_scOnTimer();
    // Returns 0 for a period below 1 as well as for words that fail to parse.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
