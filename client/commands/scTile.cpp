#include "commands/scTile.h"

C_scTile::C_scTile()
    : CSlashCommand("Tile", {argText}, "This command tiles the windows on the Kestrin screen. To use: \"/Tile\" "
                    "- add h or v for a horizontal or vertical tile, or c for a cascade.")
{
}

int C_scTile::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                      CVariable*)
{
    // Waits for the client action commands.
    return NotAvailableYet(words, channel, nick, sink);
}
