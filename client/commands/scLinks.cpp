/*
 * Sends a bare LINKS request and then brings up the links window; with nothing to parse, Execute
 * has no failing path.
 */
#include "commands/scLinks.h"

#include "dialogs/LinksDialog.h"

C_scLinks::C_scLinks()
    : CSlashCommand("links", {}, "This command is used to find out the current organisation of the IRC network, "
                    "listing all the servers and showing the tree-structure of their connections. To use: "
                    "\"/links\" ")
{
}

int C_scLinks::Execute(CVariable*, const CString&, const CString&, COutputBuffer*,
                       CVariable*)
{
    // Words after it are ignored.
    Send("LINKS");
    // Called on the class, so no window pointer is kept here.
    CLinksDialog::Show();
    return 1;
}
