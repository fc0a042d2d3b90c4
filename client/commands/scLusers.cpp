/*
 * Leaves the work to SendWithText; the LUSERS prefix has no colon, so words after it count as
 * separate parameters.
 */
#include "commands/scLusers.h"

C_scLusers::C_scLusers()
    : CSlashCommand("lusers", {argText}, "This command gives information about the number of users on the "
                    "network and on this server.To use: \"/lusers\" ")
{
}

int C_scLusers::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                        CVariable*)
{
    return SendWithText(words, channel, nick, "LUSERS ");
}
