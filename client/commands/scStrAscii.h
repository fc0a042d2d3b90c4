// /StrAscii: gives a script the character code of a character.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrAscii : public CSlashCommand {
public:
    C_scStrAscii();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
