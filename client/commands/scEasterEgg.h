// /EasterEgg: shows a graphics effect.
#pragma once

#include "commands/SlashCommand.h"

// Execute refuses every call by returning 0, so the command group falls back to help text.
class C_scEasterEgg : public CSlashCommand {
public:
    C_scEasterEgg();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
