/*
 * Sends a CTCP query to a channel, then leaves it to CaptureCTCP whether the echo is shown. The
 * channel may be left out only when no words follow it, and then the missing query word refuses
 * the call.
 */
#include "commands/scCTCPChan.h"

#include "commands/MessageCapture.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scCTCPChan::C_scCTCPChan()
    : CSlashCommand("CTCP", {argChannel, argWord, argText}, "This command is used to send CTCPs to a channel. "
                    "To use: \"/CTCP #channel command and its parameters\". ")
{
}

int C_scCTCPChan::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    const CString word = parsed[1].GetString();
    const CString text = parsed[2].GetString();
    Send(CTCPQueryLine(target, word, text));
    CString echo;
    echo.Format("%s-> \x02%s\x02: [%s] %s", MessageColour(0), target, word, text);
    // A query without parameters stores an empty text, which also replaces a waiting "!".
    CaptureCTCP(sink, text, echo);
    return 1;
}
