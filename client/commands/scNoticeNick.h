// /notice: sends a notice to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scNoticeNick : public CSlashCommand {
public:
    C_scNoticeNick();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
