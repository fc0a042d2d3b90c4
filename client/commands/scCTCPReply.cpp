/*
 * Sends a CTCP reply as a NOTICE, the form IRC uses for replies so that they are not answered in
 * turn, and echoes it to the sink.
 */
#include "commands/scCTCPReply.h"

#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scCTCPReply::C_scCTCPReply()
    : CSlashCommand("CTCPReply", {argNick, argWord, argText}, "This command is used to send CTCP replies to a "
                    "user. To use: \"/CTCPREPLY nickname command and its parameters\". ")
{
}

int C_scCTCPReply::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                           CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    const CString word = parsed[1].GetString();
    const CString text = parsed[2].GetString();
    // Without text the blank after the word is left out too.
    if (text.IsEmpty())
        Send("NOTICE " + target + " :\x01" + word + "\x01");
    else
        Send("NOTICE " + target + " :\x01" + word + " " + text + "\x01");
    CString echo;
    echo.Format("%s-> \x02%s\x02: [%s reply] %s", MessageColour(0), target, word, text);
    // Printed directly, not through CaptureCTCP: a waiting window's mark stays untouched and the
    // echo still appears.
    Print(sink, echo);
    return 1;
}
