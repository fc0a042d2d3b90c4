// /FileRename: renames a script file.
#pragma once

#include "commands/SlashCommand.h"

// Execute needs both names; with g_scriptFiles null it gives 0 and renames nothing.
class C_scFileRename : public CSlashCommand {
public:
    C_scFileRename();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
