// /SuppressOutput: silences text output while a script runs, or ends that.
#pragma once

#include "commands/SlashCommand.h"

class C_scSuppressOutput : public CSlashCommand {
public:
    C_scSuppressOutput();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
