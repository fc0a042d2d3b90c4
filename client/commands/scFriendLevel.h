// /FriendLevel: gives a script the friend level of an address.
#pragma once

#include "commands/SlashCommand.h"

class C_scFriendLevel : public CSlashCommand {
public:
    C_scFriendLevel();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
