// /notify: adds a nick to the notify list or removes it.
#pragma once

#include "commands/SlashCommand.h"

class C_scNotify : public CSlashCommand {
public:
    C_scNotify();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
