// /WndTextNew: opens a script text window.
#pragma once

#include "commands/SlashCommand.h"

class C_scWndTextNew : public CSlashCommand {
public:
    C_scWndTextNew();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
