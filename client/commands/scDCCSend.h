// /DCCSend: offers a file, chosen in a dialog, to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scDCCSend : public CSlashCommand {
public:
    C_scDCCSend();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
