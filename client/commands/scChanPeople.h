// /ChanPeople: gives a script the nicks of a channel.
#pragma once

#include "commands/SlashCommand.h"

class C_scChanPeople : public CSlashCommand {
public:
    C_scChanPeople();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
