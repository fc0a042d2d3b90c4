/*
 * Passes its words and sink to NotAvailableYet and returns that answer; no file is touched and
 * result is ignored.
 */
#include "commands/scFileClose.h"

C_scFileClose::C_scFileClose()
    : CSlashCommand("FileClose", {argInteger}, "(Script command, see help)")
{
}

int C_scFileClose::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                           CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
