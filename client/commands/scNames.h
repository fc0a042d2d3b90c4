// /names: lists the people in a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scNames : public CSlashCommand {
public:
    C_scNames();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
