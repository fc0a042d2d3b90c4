#include "commands/scStrSplit.h"

C_scStrSplit::C_scStrSplit()
    : CSlashCommand("StrSplit", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrSplit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
