#include "commands/scFileDelete.h"

C_scFileDelete::C_scFileDelete()
    : CSlashCommand("FileDelete", {argText}, "(Script command, see help)")
{
}

int C_scFileDelete::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
