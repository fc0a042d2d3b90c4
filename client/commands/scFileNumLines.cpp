#include "commands/scFileNumLines.h"

C_scFileNumLines::C_scFileNumLines()
    : CSlashCommand("FileNumLines", {argInteger}, "(Script command, see help)")
{
}

int C_scFileNumLines::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
