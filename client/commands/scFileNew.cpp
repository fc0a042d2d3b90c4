#include "commands/scFileNew.h"

C_scFileNew::C_scFileNew()
    : CSlashCommand("FileNew", {argText}, "(Script command, see help)")
{
}

int C_scFileNew::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
