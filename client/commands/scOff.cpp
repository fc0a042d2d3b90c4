#include "commands/scOff.h"

C_scOff::C_scOff()
    : CSlashCommand("Off", {argText}, "(Script command, see help)")
{
}

int C_scOff::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
