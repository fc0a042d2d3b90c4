// /Oper: logs in as an IRC operator.
#pragma once

#include "commands/SlashCommand.h"

class C_scOper : public CSlashCommand {
public:
    C_scOper();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
