// /mode: sets or asks the user's own modes.
#pragma once

#include "commands/SlashCommand.h"

class C_scModeNick : public CSlashCommand {
public:
    C_scModeNick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
