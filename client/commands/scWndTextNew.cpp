#include "commands/scWndTextNew.h"

C_scWndTextNew::C_scWndTextNew()
    : CSlashCommand("WndTextNew", {argWord, argWord, argWord, argWord}, "(Script command, see help)")
{
}

int C_scWndTextNew::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
