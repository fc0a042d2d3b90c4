#include "commands/scStrMid.h"

C_scStrMid::C_scStrMid()
    : CSlashCommand("StrMid", {argText, argInteger, argInteger}, "(Script command, see help)")
{
}

int C_scStrMid::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
