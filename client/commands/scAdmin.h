// /admin: asks who runs a server.
#pragma once

#include "commands/SlashCommand.h"

class C_scAdmin : public CSlashCommand {
public:
    C_scAdmin();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
