#include "commands/scLinks.h"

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
    // Waits for the server-links dialog: bring the one dialog forward and have it ask afresh
    // (RequestLinks), or make it in a new generic dialog window titled "Server links"; either
    // becomes the active child. Until then the replies show in the current pane.
    return 1;
}
