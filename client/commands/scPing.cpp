/*
 * Parses one word as the target and sends it a CTCP PING query.
 */
#include "commands/scPing.h"

#include "commands/MessageCapture.h"
#include "script/Variable.h"

C_scPing::C_scPing()
    : CSlashCommand("Ping", {argWord}, "This command is used to determine the time (lag) it takes for a message "
                    "to go from you to another person and back. To use:\"/ping Nick\" ")
{
}

int C_scPing::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    // A failed parse returns 0 before anything is sent; 1 means the query went to Send, not that a
    // reply came.
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    Send(CTCPQueryLine(parsed[0].GetString(), "PING", CString()));
    return 1;
}
