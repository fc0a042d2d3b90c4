// /join: joins a channel, with its key.
#pragma once

#include "commands/SlashCommand.h"

class C_scJoin : public CSlashCommand {
public:
    C_scJoin();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
