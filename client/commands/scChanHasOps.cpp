#include "commands/scChanHasOps.h"

C_scChanHasOps::C_scChanHasOps()
    : CSlashCommand("ChanHasOps", {argChannel, argNick}, "(Script command, see help)")
{
}

int C_scChanHasOps::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
