#include "commands/scFileWriteLine.h"

C_scFileWriteLine::C_scFileWriteLine()
    : CSlashCommand("FileWriteLine", {argInteger, argInteger, argText}, "(Script command, see help)")
{
}

int C_scFileWriteLine::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                               CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
