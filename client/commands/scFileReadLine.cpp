#include "commands/scFileReadLine.h"

C_scFileReadLine::C_scFileReadLine()
    : CSlashCommand("FileReadLine", {argInteger, argInteger}, "(Script command, see help)")
{
}

int C_scFileReadLine::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
