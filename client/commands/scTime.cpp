/*
 * Gives its words to SendWithText with the prefix "TIME " and returns that method's answer as its
 * own; nothing is parsed here.
 */
#include "commands/scTime.h"

C_scTime::C_scTime()
    : CSlashCommand("time", {argText}, "This command is used to find the local time at a given server. Leave "
                    "out the server to get information about the current server. To use: \"/time servername\" ")
{
}

int C_scTime::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    return SendWithText(words, channel, nick, "TIME ");
}
