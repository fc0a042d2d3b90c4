// /StrReplace: gives a script a string with one text replaced by another.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrReplace : public CSlashCommand {
public:
    C_scStrReplace();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
