/*
 * Sends a CTCP query to a nick through the same helpers as the channel form. Its first argument
 * refuses channel names, so both commands can share the word CTCP.
 */
#include "commands/scCTCPNick.h"

#include "commands/MessageCapture.h"
#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scCTCPNick::C_scCTCPNick()
    : CSlashCommand("CTCP", {argNick, argWord, argText}, "This command is used to send CTCPs to a user. To use: "
                    "\"/CTCP nickname command and its parameters\". ")
{
}

int C_scCTCPNick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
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
    // Shows the text as typed: for "/CTCP bob ping" the line sent carries the time, but the echo
    // has nothing after "[ping]".
    echo.Format("%s-> \x08%s%s%s\x08: [%s] %s", MessageColour(0), MessageColour(5), AfterColourCode(target),
                MessageColour(0), word, text);
    CaptureCTCP(sink, text, echo);
    return 1;
}
