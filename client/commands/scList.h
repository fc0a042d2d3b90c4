// /list: lists the channels whose names match a pattern.
#pragma once

#include "commands/SlashCommand.h"

class C_scList : public CSlashCommand {
public:
    C_scList();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
