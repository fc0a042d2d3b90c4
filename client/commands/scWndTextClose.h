// /WndTextClose: closes a script text window.
#pragma once

#include "commands/SlashCommand.h"

class C_scWndTextClose : public CSlashCommand {
public:
    C_scWndTextClose();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
