/*
 * Sends a NOTICE to a channel's operators and prints an echo of it.
 */
#include "commands/scOnotice.h"

#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scOnotice::C_scOnotice()
    : CSlashCommand("Onotice", {argChannel, argText}, "This command is used to send text to all the operators "
                    "on a channel. To use: \"/onotice channel text\" ")
{
}

int C_scOnotice::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    // The "@" before the channel name limits delivery to operators: "#a hi" sends "NOTICE @#a
    // :hi". The echo repeats the "@".
    Send("NOTICE @" + target + " :" + text);
    CString echo;
    echo.Format("%s-> -@%s- %s%s", MessageColour(0), target, MessageColour(1), AfterColourCode(text));
    Print(sink, echo);
    return 1;
}
