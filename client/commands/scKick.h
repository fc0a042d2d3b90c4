// /Kick: kicks a nick off a channel, with a reason.
#pragma once

#include "commands/SlashCommand.h"

class C_scKick : public CSlashCommand {
public:
    C_scKick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
