// /On: adds a script reaction to an IRC event.
#pragma once

#include "commands/SlashCommand.h"

class C_scOn : public CSlashCommand {
public:
    C_scOn();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
