#include "commands/scPlumConnect.h"

C_scPlumConnect::C_scPlumConnect()
    : CSlashCommand("PlumConnect", {argNick}, "This command lets you chat directly with other people, rather "
                    "than going through the IRC network. You can only use it to chat with other Kestrin users.")
{
}

int C_scPlumConnect::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                             CVariable*)
{
    // Waits for the DCC and connection commands.
    return NotAvailableYet(words, channel, nick, sink);
}
