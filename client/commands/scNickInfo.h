// /NickInfo: opens the nick-information window of a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scNickInfo : public CSlashCommand {
public:
    C_scNickInfo();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
