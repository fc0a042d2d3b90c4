// /time: asks for a server's local time.
#pragma once

#include "commands/SlashCommand.h"

class C_scTime : public CSlashCommand {
public:
    C_scTime();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
