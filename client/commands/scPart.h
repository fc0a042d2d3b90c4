// /part: leaves a channel, with an optional message.
#pragma once

#include "commands/SlashCommand.h"

class C_scPart : public CSlashCommand {
public:
    C_scPart();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
