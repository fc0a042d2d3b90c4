// /WndTextWrite: writes a line to a script text window.
#pragma once

#include "commands/SlashCommand.h"

class C_scWndTextWrite : public CSlashCommand {
public:
    C_scWndTextWrite();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
