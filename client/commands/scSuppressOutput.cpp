#include "commands/scSuppressOutput.h"

C_scSuppressOutput::C_scSuppressOutput()
    : CSlashCommand("SuppressOutput", {argInteger}, "(Script command, see help)")
{
}

int C_scSuppressOutput::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                                CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
