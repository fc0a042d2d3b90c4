// /Op: gives a nick operator status in a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scOp : public CSlashCommand {
public:
    C_scOp();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
