// /Play: plays a text file to a channel or nick, a line at a time.
#pragma once

#include "commands/SlashCommand.h"

class C_scPlay : public CSlashCommand {
public:
    C_scPlay();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
