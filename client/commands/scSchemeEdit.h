// /SchemeEdit: opens the scheme editor on a window's scheme.
#pragma once

#include "commands/SlashCommand.h"

class C_scSchemeEdit : public CSlashCommand {
public:
    C_scSchemeEdit();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
