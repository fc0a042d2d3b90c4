// /dcc: offers a DCC chat or file to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scDCC : public CSlashCommand {
public:
    C_scDCC();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
