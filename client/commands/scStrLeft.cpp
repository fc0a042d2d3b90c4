#include "commands/scStrLeft.h"

C_scStrLeft::C_scStrLeft()
    : CSlashCommand("StrLeft", {argText, argInteger}, "(Script command, see help)")
{
}

int C_scStrLeft::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
