// /FileWriteLine: sets or appends one line of a script file.
#pragma once

#include "commands/SlashCommand.h"

class C_scFileWriteLine : public CSlashCommand {
public:
    C_scFileWriteLine();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
