#include "commands/scGetString.h"

C_scGetString::C_scGetString()
    : CSlashCommand("GetString", {argText}, "(Script command, see help)")
{
}

int C_scGetString::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                           CVariable*)
{
    // Waits for the script windows, events and timers.
    return NotAvailableYet(words, channel, nick, sink);
}
