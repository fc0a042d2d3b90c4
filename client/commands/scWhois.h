// /whois: asks the server about a user who is online.
#pragma once

#include "commands/SlashCommand.h"

class C_scWhois : public CSlashCommand {
public:
    C_scWhois();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
