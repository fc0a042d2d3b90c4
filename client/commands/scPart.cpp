/*
 * Turns the parsed words into one PART line for the server.
 */
#include "commands/scPart.h"

#include "script/Variable.h"

C_scPart::C_scPart()
    : CSlashCommand("part", {argChannel, argText}, "This command is used to leave channels. To use: \"/part "
                    "#channelname optional message\" ")
{
}

int C_scPart::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The colon makes all that follows one parameter, so a message with spaces stays whole.
    Send("PART " + parsed[0].GetString() + " :" + parsed[1].GetString());
    return 1;
}
