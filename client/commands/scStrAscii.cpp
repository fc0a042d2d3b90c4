#include "commands/scStrAscii.h"

C_scStrAscii::C_scStrAscii()
    : CSlashCommand("StrAscii", {argWord}, "(Script command, see help)")
{
}

int C_scStrAscii::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
