// /Connect: makes a server link to another server (operators).
#pragma once

#include "commands/SlashCommand.h"

class C_scConnect : public CSlashCommand {
public:
    C_scConnect();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
