// /Me: sends an action (CTCP ACTION) to a channel or nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scMe : public CSlashCommand {
public:
    C_scMe();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
