// /FileNew: creates a script file.
#pragma once

#include "commands/SlashCommand.h"

// Holds no file state of its own; what it creates is kept by g_scriptFiles.
class C_scFileNew : public CSlashCommand {
public:
    C_scFileNew();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
