/*
 * Sends a bare REHASH line; nothing is parsed, so the command never returns 0.
 */
#include "commands/scRehash.h"

C_scRehash::C_scRehash()
    : CSlashCommand("Rehash", {}, "This command is only available to IRCops.")
{
}

int C_scRehash::Execute(CVariable*, const CString&, const CString&, COutputBuffer*,
                        CVariable*)
{
    // Words after it are ignored.
    Send("REHASH");
    return 1;
}
