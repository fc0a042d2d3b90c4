// /Deop: takes a nick's operator status in a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scDeop : public CSlashCommand {
public:
    C_scDeop();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
