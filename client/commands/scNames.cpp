/*
 * Asks the server for the people in one channel; the reply is not handled here, so a result of 1
 * means only that NAMES was sent.
 */
#include "commands/scNames.h"

#include "script/Variable.h"

C_scNames::C_scNames()
    : CSlashCommand("names", {argChannel}, "This command is used to list all the users in a channel. To use: "
                    "\"/names #channel\" ")
{
}

int C_scNames::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    Send("NAMES " + parsed[0].GetString());
    return 1;
}
