// /FileOpen: opens a script file.
#pragma once

#include "commands/SlashCommand.h"

// The script reads the outcome from result; the return value only tells whether the argument
// parsed.
class C_scFileOpen : public CSlashCommand {
public:
    C_scFileOpen();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
