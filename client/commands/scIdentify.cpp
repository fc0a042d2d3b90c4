/*
 * Sends the typed text in an IDENTIFY line of its own, not a PRIVMSG; the colon keeps it one
 * parameter.
 */
#include "commands/scIdentify.h"

C_scIdentify::C_scIdentify()
    : CSlashCommand("Identify", {argText}, "This command is used to send passwords to DALnet's services. To "
                    "use: \"/identify password\" ")
{
}

int C_scIdentify::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    return SendWithText(words, channel, nick, "IDENTIFY :");
}
