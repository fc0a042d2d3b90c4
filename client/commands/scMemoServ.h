// /MemoServ: sends a line to MemoServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scMemoServ : public CSlashCommand {
public:
    C_scMemoServ();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
