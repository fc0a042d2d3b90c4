// /PlaySound: plays a sound here without sending it.
#pragma once

#include "commands/SlashCommand.h"

class C_scPlaySound : public CSlashCommand {
public:
    C_scPlaySound();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
