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
    // Waits for the DCC side: the copy goes into a private temporary folder (mkdtemp), is skipped
    // when source and copy are one file, a failed copy shows the DCC error box, and the offer
    // line is posted to the network window as Telnet's is.
    return NotAvailableYet(words, channel, nick, sink);
}
