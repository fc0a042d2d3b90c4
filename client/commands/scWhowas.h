// /whowas: asks about a user who has left.
#pragma once

#include "commands/SlashCommand.h"

class C_scWhowas : public CSlashCommand {
public:
    C_scWhowas();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
