// /who: asks the server about the users of a host mask or channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scWho : public CSlashCommand {
public:
    C_scWho();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
