#include "commands/scFileRename.h"

C_scFileRename::C_scFileRename()
    : CSlashCommand("FileRename", {argText, argText}, "(Script command, see help)")
{
}

int C_scFileRename::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
