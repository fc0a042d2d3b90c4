/*
 * Sends the typed text behind "CONNECT "; with no colon there, its words stay separate IRC
 * parameters.
 */
#include "commands/scConnect.h"

C_scConnect::C_scConnect()
    : CSlashCommand("Connect", {argText}, "This command is only available to IRCops.")
{
}

int C_scConnect::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable*)
{
    return SendWithText(words, channel, nick, "CONNECT ");
}
