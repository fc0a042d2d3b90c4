// /StrUpper: gives a script a string in capitals.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrUpper : public CSlashCommand {
public:
    C_scStrUpper();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
