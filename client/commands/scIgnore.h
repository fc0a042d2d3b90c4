// /ignore: adds a nick or address to the ignore list.
#pragma once

#include "commands/SlashCommand.h"

class C_scIgnore : public CSlashCommand {
public:
    C_scIgnore();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
