#include "commands/scDCCView.h"

C_scDCCView::C_scDCCView()
    : CSlashCommand("DCCView", {argWord}, "The DCCView command is used when you want to DCC a file to "
                    "yourself... ;) This is mostly useful for viewing files with graphics plugins. Example: "
                    "\"/dccview pics\\Filename.jpg\" ")
{
}

int C_scDCCView::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    // Waits for the DCC and connection commands.
    return NotAvailableYet(words, channel, nick, sink);
}
