#include "commands/scStrMatch.h"

C_scStrMatch::C_scStrMatch()
    : CSlashCommand("StrMatch", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrMatch::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
