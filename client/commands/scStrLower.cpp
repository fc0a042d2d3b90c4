#include "commands/scStrLower.h"

C_scStrLower::C_scStrLower()
    : CSlashCommand("StrLower", {argText}, "(Script command, see help)")
{
}

int C_scStrLower::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
