// /ScriptReset: restarts the script system.
#pragma once

#include "commands/SlashCommand.h"

class C_scScriptReset : public CSlashCommand {
public:
    C_scScriptReset();
    // Resets at once when no script or reset runs; otherwise waits on a timer or refuses.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
