#include "commands/scDCCSend.h"

C_scDCCSend::C_scDCCSend()
    : CSlashCommand("DCCSend", {argNick}, "Use this command to send a file to another on-line user. To use: "
                    "\"/dccsend Nick\". Do not include filename, because you'll get a dialog box to choose it.")
{
}

int C_scDCCSend::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the DCC side: the file-open dialog titled "Choose file to send to " + nick, then
    // the chosen path handed to the send logic directly (never through the processor's expansion,
    // which would change a path holding "%").
    return NotAvailableYet(words, channel, nick, sink);
}
