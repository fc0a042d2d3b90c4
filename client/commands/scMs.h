// /Ms: sends a line to MemoServ.
#pragma once

#include "commands/SlashCommand.h"

class C_scMs : public CSlashCommand {
public:
    C_scMs();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
