// /NickServ: sends a line to NickServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scNickServ : public CSlashCommand {
public:
    C_scNickServ();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
