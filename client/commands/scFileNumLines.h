// /FileNumLines: gives a script the number of lines of a script file.
#pragma once

#include "commands/SlashCommand.h"

class C_scFileNumLines : public CSlashCommand {
public:
    C_scFileNumLines();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
