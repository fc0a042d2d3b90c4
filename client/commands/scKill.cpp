/*
 * Sends a KILL line for one nick once the words have parsed.
 */
#include "commands/scKill.h"

#include "script/Variable.h"

C_scKill::C_scKill()
    : CSlashCommand("Kill", {argNick, argText}, "This command is only available to IRCops.")
{
}

int C_scKill::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The colon keeps a reason of several words in one parameter.
    Send("KILL " + parsed[0].GetString() + " :" + parsed[1].GetString());
    return 1;
}
