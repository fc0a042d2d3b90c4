// /Friend: adds a nick or mask to the friends list.
#pragma once

#include "commands/SlashCommand.h"

class C_scFriend : public CSlashCommand {
public:
    C_scFriend();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
