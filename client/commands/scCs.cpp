/*
 * Builds the same PRIVMSG prefix as /ChanServ under a shorter name, so a change to one command's
 * prefix belongs in the other too.
 */
#include "commands/scCs.h"

#include "core/ServicesHost.h"

C_scCs::C_scCs()
    : CSlashCommand("Cs", {argText}, "This command is used to send text to DALnet's ChanServ service. To use: "
                    "\"/cs command\" ")
{
}

int C_scCs::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                    CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("ChanServ") + " :");
}
