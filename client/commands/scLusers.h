// /lusers: asks for the numbers of users and servers.
#pragma once

#include "commands/SlashCommand.h"

class C_scLusers : public CSlashCommand {
public:
    C_scLusers();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
