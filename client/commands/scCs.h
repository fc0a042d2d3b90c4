// /Cs: sends a line to ChanServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scCs : public CSlashCommand {
public:
    C_scCs();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
