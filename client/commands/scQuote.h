// /quote: sends a line to the server as it was typed.
#pragma once

#include "commands/SlashCommand.h"

class C_scQuote : public CSlashCommand {
public:
    C_scQuote();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
