// /echo: shows a line in the current pane, a channel window or the control bar.
#pragma once

#include "commands/SlashCommand.h"

class C_scEcho : public CSlashCommand {
public:
    C_scEcho();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
