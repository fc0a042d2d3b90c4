/*
 * Sends the text as a private message to NickServ through SendWithText; the closing " :" keeps a
 * command of several words in one parameter.
 */
#include "commands/scNickServ.h"

#include "core/ServicesHost.h"

C_scNickServ::C_scNickServ()
    : CSlashCommand("NickServ", {argText}, "This command is used to send text to DALnet's NickServ service. To "
                    "use: \"/NickServ command\" ")
{
}

int C_scNickServ::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("NickServ") + " :");
}
