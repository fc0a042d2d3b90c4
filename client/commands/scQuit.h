// /quit: leaves IRC with an optional message.
#pragma once

#include "commands/SlashCommand.h"

class C_scQuit : public CSlashCommand {
public:
    C_scQuit();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
