/*
 * Short form of /NickServ: it gives SendWithText the same prefix and address lookup, so both
 * commands should be changed together.
 */
#include "commands/scNs.h"

#include "core/ServicesHost.h"

C_scNs::C_scNs()
    : CSlashCommand("Ns", {argText}, "This command is used to send text to DALnet's NickServ service. To use: "
                    "\"/ns command\" ")
{
}

int C_scNs::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                    CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("NickServ") + " :");
}
