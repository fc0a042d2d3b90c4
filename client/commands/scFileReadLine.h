// /FileReadLine: gives a script one line of a script file.
#pragma once

#include "commands/SlashCommand.h"

class C_scFileReadLine : public CSlashCommand {
public:
    C_scFileReadLine();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
