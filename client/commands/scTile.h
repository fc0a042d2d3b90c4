// /Tile: tiles or cascades the document windows.
#pragma once

#include "commands/SlashCommand.h"

class C_scTile : public CSlashCommand {
public:
    C_scTile();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;
};
