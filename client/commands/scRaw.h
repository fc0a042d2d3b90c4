// /raw: sends a line to the server as it was typed.
#pragma once

#include "commands/SlashCommand.h"

class C_scRaw : public CSlashCommand {
public:
    C_scRaw();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;

protected:
    // Another word for the same command (/quote).
    C_scRaw(const char* word, const char* help);
};
