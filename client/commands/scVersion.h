// /version: asks for a server's version.
#pragma once

#include "commands/SlashCommand.h"

class C_scVersion : public CSlashCommand {
public:
    C_scVersion();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
