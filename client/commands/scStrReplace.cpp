#include "commands/scStrReplace.h"

C_scStrReplace::C_scStrReplace()
    : CSlashCommand("StrReplace", {argText, argText, argText}, "(Script command, see help)")
{
}

int C_scStrReplace::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
