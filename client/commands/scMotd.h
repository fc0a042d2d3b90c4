// /motd: asks for a server's message of the day.
#pragma once

#include "commands/SlashCommand.h"

class C_scMotd : public CSlashCommand {
public:
    C_scMotd();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
