// /Rehash: makes the server read its configuration again (operators).
#pragma once

#include "commands/SlashCommand.h"

class C_scRehash : public CSlashCommand {
public:
    C_scRehash();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
