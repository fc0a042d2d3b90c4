// /StrMatch: tells a script whether a string matches a wildcard pattern.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrMatch : public CSlashCommand {
public:
    C_scStrMatch();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
