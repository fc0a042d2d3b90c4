// /StrCharacter: gives a script the character of a character code.
#pragma once

#include "commands/SlashCommand.h"

class C_scStrCharacter : public CSlashCommand {
public:
    C_scStrCharacter();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
