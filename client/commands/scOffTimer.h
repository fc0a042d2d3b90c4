// /OffTimer: stops a script timer.
#pragma once

#include "commands/SlashCommand.h"

class C_scOffTimer : public CSlashCommand {
public:
    C_scOffTimer();
    // Returns 0 only for words that do not parse; sink and result are ignored.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
