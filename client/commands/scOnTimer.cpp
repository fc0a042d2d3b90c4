#include "commands/scOnTimer.h"

C_scOnTimer::C_scOnTimer()
    : CSlashCommand("OnTimer", {argInteger, argText}, "(Script command, see help)")
{
}

int C_scOnTimer::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
