// /Onotice: sends a notice to a channel's operators.
#pragma once

#include "commands/SlashCommand.h"

class C_scOnotice : public CSlashCommand {
public:
    C_scOnotice();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
