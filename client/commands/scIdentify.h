// /Identify: sends a password to the services.
#pragma once

#include "commands/SlashCommand.h"

class C_scIdentify : public CSlashCommand {
public:
    C_scIdentify();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
