/*
 * Leaves the handling of its words to SendWithText, to which it adds only the prefix "TRACE ", and
 * returns what that yields.
 */
#include "commands/scTrace.h"

C_scTrace::C_scTrace()
    : CSlashCommand("Trace", {argText}, "This command lists all the IRC operators currently online on your "
                    "server.To use: \"/trace\" ")
{
}

int C_scTrace::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    return SendWithText(words, channel, nick, "TRACE ");
}
