// /Topic: asks for a channel's topic, or sets it.
#pragma once

#include "commands/SlashCommand.h"

class C_scTopic : public CSlashCommand {
public:
    C_scTopic();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
