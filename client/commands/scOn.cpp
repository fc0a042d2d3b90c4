#include "commands/scOn.h"

C_scOn::C_scOn()
    : CSlashCommand("On", {argWord, argWord, argInteger, argWord}, "(Script command, see help)")
{
}

int C_scOn::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                    CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
