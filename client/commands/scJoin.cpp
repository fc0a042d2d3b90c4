/*
 * Turns a channel and an optional key into a JOIN line.
 */
#include "commands/scJoin.h"

#include "script/Variable.h"

C_scJoin::C_scJoin()
    : CSlashCommand("join", {argChannel, argText}, "This command is used to join channels. To use: \"/join "
                    "#channelname\" ")
{
}

int C_scJoin::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString key = parsed[1].GetString();
    // Blanks after the channel are no key.
    key.TrimRight(' ');
    // An empty key must drop its blank too: "#a" sends "JOIN #a", while "#a pw" sends "JOIN #a
    // pw".
    if (key.IsEmpty())
        Send("JOIN " + parsed[0].GetString());
    else
        Send("JOIN " + parsed[0].GetString() + " " + key);
    return 1;
}
