/*
 * Puts the typed text behind a PRIVMSG to the ChanServ address; the closing " :" keeps text with
 * blanks together as one IRC parameter.
 */
#include "commands/scChanServ.h"

#include "core/ServicesHost.h"

C_scChanServ::C_scChanServ()
    : CSlashCommand("ChanServ", {argText}, "This command is used to send text to DALnet's ChanServ service. To "
                    "use: \"/chanserv command\" ")
{
}

int C_scChanServ::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("ChanServ") + " :");
}
