#include "commands/scStrUpper.h"

C_scStrUpper::C_scStrUpper()
    : CSlashCommand("StrUpper", {argText}, "(Script command, see help)")
{
}

int C_scStrUpper::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
