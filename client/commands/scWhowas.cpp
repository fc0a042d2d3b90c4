/*
 * Sends WHOWAS with the one nick parsed from the words. If parsing fails it returns 0 and sends
 * nothing; otherwise it returns 1 and leaves the result variable alone.
 */
#include "commands/scWhowas.h"

#include "script/Variable.h"

C_scWhowas::C_scWhowas()
    : CSlashCommand("whowas", {argNick}, "This command is used to get information about a particular person who "
                    "was recently online, but isn't any more. To use: \"/whowas nick\" ")
{
}

int C_scWhowas::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                        CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    Send("WHOWAS " + parsed[0].GetString());
    return 1;
}
