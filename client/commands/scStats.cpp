/*
 * Sends a STATS line with a first word and, if given, a server.
 */
#include "commands/scStats.h"

#include "script/Variable.h"

C_scStats::C_scStats()
    : CSlashCommand("stats", {argWord, argText}, "This command is used to find various  information about a "
                    "given server. Leave out the server to get information about the current server. To use: "
                    "\"/stats keyletter servername\" ")
{
}

int C_scStats::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString server = parsed[1].GetString();
    // The space is added along with the server, so without one the line ends after the first word:
    // "STATS u" rather than "STATS u ".
    Send("STATS " + parsed[0].GetString() + (server.IsEmpty() ? CString() : " " + server));
    return 1;
}
