// /Squit: ends a server link (operators).
#pragma once

#include "commands/SlashCommand.h"

class C_scSquit : public CSlashCommand {
public:
    C_scSquit();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
