// /PlumConnect: opens an inter-client connection to another Kestrin user.
#pragma once

#include "commands/SlashCommand.h"

class C_scPlumConnect : public CSlashCommand {
public:
    C_scPlumConnect();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
