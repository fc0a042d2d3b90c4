// /Off: removes a script reaction.
#pragma once

#include "commands/SlashCommand.h"

class C_scOff : public CSlashCommand {
public:
    C_scOff();
    // The implementation ignores sink and result, so it prints and hands back nothing.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
