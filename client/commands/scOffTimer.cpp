#include "commands/scOffTimer.h"

C_scOffTimer::C_scOffTimer()
    : CSlashCommand("OffTimer", {argText}, "(Script command, see help)")
{
}

int C_scOffTimer::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
