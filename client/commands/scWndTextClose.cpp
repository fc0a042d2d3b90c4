#include "commands/scWndTextClose.h"

C_scWndTextClose::C_scWndTextClose()
    : CSlashCommand("WndTextClose", {argWord}, "(Script command, see help)")
{
}

int C_scWndTextClose::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
