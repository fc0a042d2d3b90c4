// /Trace: asks for the route to a server or user.
#pragma once

#include "commands/SlashCommand.h"

class C_scTrace : public CSlashCommand {
public:
    C_scTrace();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
