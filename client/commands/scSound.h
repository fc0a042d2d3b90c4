// /Sound: plays a sound and sends it as a CTCP SOUND.
#pragma once

#include "commands/SlashCommand.h"

class C_scSound : public CSlashCommand {
public:
    C_scSound();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
