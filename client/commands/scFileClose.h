// /FileClose: writes back and closes a script file.
#pragma once

#include "commands/SlashCommand.h"

class C_scFileClose : public CSlashCommand {
public:
    C_scFileClose();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
