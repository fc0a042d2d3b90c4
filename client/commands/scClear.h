// /Clear: empties the current output pane.
#pragma once

#include "commands/SlashCommand.h"

class C_scClear : public CSlashCommand {
public:
    C_scClear();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
