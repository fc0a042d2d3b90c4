// /Server: connects to another server through the connect dialog.
#pragma once

#include "commands/SlashCommand.h"

class C_scServer : public CSlashCommand {
public:
    C_scServer();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
