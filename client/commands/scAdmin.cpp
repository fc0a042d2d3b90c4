/*
 * Sends ADMIN with the typed text through SendWithText. Without text the line is "ADMIN " alone,
 * which asks the server the user is connected to.
 */
#include "commands/scAdmin.h"

C_scAdmin::C_scAdmin()
    : CSlashCommand("admin", {argText}, "This command is used to find who is the administrator of a given "
                    "server. Leave out the server to get information about the current server. To use: \"/admin "
                    "servername\" ")
{
}

int C_scAdmin::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    return SendWithText(words, channel, nick, "ADMIN ");
}
