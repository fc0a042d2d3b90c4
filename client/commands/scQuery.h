// /query: opens the private-message window for a nick, and sends it a message.
#pragma once

#include "commands/SlashCommand.h"

class C_scQuery : public CSlashCommand {
public:
    C_scQuery();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
