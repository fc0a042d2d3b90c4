// /ChanServ: sends a line to ChanServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scChanServ : public CSlashCommand {
public:
    C_scChanServ();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
