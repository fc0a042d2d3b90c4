// /Kline: bans a user mask from the server (operators).
#pragma once

#include "commands/SlashCommand.h"

class C_scKline : public CSlashCommand {
public:
    C_scKline();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
