#include "commands/scWndTextWrite.h"

C_scWndTextWrite::C_scWndTextWrite()
    : CSlashCommand("WndTextWrite", {argWord, argText}, "(Script command, see help)")
{
}

int C_scWndTextWrite::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
