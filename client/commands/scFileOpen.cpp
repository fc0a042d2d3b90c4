#include "commands/scFileOpen.h"

C_scFileOpen::C_scFileOpen()
    : CSlashCommand("FileOpen", {argText}, "(Script command, see help)")
{
}

int C_scFileOpen::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script file functions.
    return NotAvailableYet(words, channel, nick, sink);
}
