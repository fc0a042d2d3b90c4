#include "commands/scChanPeople.h"

C_scChanPeople::C_scChanPeople()
    : CSlashCommand("ChanPeople", {argChannel}, "(Script command, see help)")
{
}

int C_scChanPeople::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
