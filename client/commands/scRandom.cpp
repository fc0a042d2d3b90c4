#include "commands/scRandom.h"

C_scRandom::C_scRandom()
    : CSlashCommand("Random", {argInteger}, "(Script command, see help)")
{
}

int C_scRandom::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
