#include "commands/scStrRight.h"

C_scStrRight::C_scStrRight()
    : CSlashCommand("StrRight", {argText, argInteger}, "(Script command, see help)")
{
}

int C_scStrRight::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
