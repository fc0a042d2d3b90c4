// /nick: changes the nickname on the server.
#pragma once

#include "commands/SlashCommand.h"

class C_scNick : public CSlashCommand {
public:
    C_scNick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
