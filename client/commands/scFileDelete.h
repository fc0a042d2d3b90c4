// /FileDelete: deletes a script file.
#pragma once

#include "commands/SlashCommand.h"

// Deletion itself is left to g_scriptFiles; the command parses the name and relays the answer.
class C_scFileDelete : public CSlashCommand {
public:
    C_scFileDelete();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
