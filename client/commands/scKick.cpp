/*
 * Builds a KICK line from a channel, a nick and a reason.
 */
#include "commands/scKick.h"

#include "script/Variable.h"

C_scKick::C_scKick()
    : CSlashCommand("Kick", {argChannel, argWord, argText}, "This command is used to kick off an irritating "
                    "person from a channel. To use: \"/kick #channelname Nick message\" ")
{
}

int C_scKick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The colon marks the last IRC parameter, so a reason with blanks stays whole: "KICK #a bob
    // :too loud".
    Send("KICK " + parsed[0].GetString() + " " + parsed[1].GetString() + " :" + parsed[2].GetString());
    return 1;
}
