// /silence: asks the server to hold back text from a nick or address.
#pragma once

#include "commands/SlashCommand.h"

class C_scSilence : public CSlashCommand {
public:
    C_scSilence();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
