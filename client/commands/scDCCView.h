// /DCCView: sends a file to the user's own client over DCC.
#pragma once

#include "commands/SlashCommand.h"

class C_scDCCView : public CSlashCommand {
public:
    C_scDCCView();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
