// /Ns: sends a line to NickServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scNs : public CSlashCommand {
public:
    C_scNs();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
