/*
 * Sends a MODE line that takes operator status away: channel #plum and nick Bob give "MODE #plum
 * -o Bob". If the arguments do not parse, nothing is sent and 0 is returned.
 */
#include "commands/scDeop.h"

#include "script/Variable.h"

C_scDeop::C_scDeop()
    : CSlashCommand("Deop", {argChannel, argNick}, "This channel removes operator status from somebody on a "
                    "channel. (You must be a channel operator.) To use: \"/deop #channel Nickname\" ")
{
}

int C_scDeop::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString line;
    line.Format("MODE %s -o %s", parsed[0].GetString(), parsed[1].GetString());
    Send(line);
    return 1;
}
