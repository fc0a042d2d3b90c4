#include "commands/scStrFind.h"

C_scStrFind::C_scStrFind()
    : CSlashCommand("StrFind", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrFind::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
