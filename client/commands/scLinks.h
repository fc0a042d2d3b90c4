// /links: asks for the server links and shows them in their window.
#pragma once

#include "commands/SlashCommand.h"

class C_scLinks : public CSlashCommand {
public:
    C_scLinks();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
