/*
 * Sends the text as a private message to MemoServ through SendWithText; the address is looked up
 * at each call, not stored at construction.
 */
#include "commands/scMemoServ.h"

#include "core/ServicesHost.h"

C_scMemoServ::C_scMemoServ()
    : CSlashCommand("MemoServ", {argText}, "This command is used to send text to DALnet's MemoServ service. To "
                    "use: \"/memoserv command\" ")
{
}

int C_scMemoServ::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("MemoServ") + " :");
}
