#include "commands/scLinks.h"

C_scLinks::C_scLinks()
    : CSlashCommand("links", {}, "This command is used to find out the current organisation of the IRC network, "
                    "listing all the servers and showing the tree-structure of their connections. To use: "
                    "\"/links\" ")
{
}

int C_scLinks::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                       CVariable*)
{
    // Waits for the server query and operator commands.
    return NotAvailableYet(words, channel, nick, sink);
}
