/*
 * Splits the words into target and text, then leaves sending to SendMessageText, which gets a
 * callback that builds the echo.
 */
#include "commands/scMsgChan.h"

#include "commands/MessageCapture.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scMsgChan::C_scMsgChan()
    : CSlashCommand("msg", {argChannel, argText}, "This command is used to send messages to a channel. To use: "
                    "\"/msg #channel what you want to say\". This command is also used if you just type into a "
                    "channel window with no command.")
{
}

int C_scMsgChan::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    // The echo shows the part passed in, not the whole text. Captures are by reference, so the
    // callback is valid only while Execute runs.
    SendMessageText(sink, target, text, [&](const CString& part) {
        CString echo;
        echo.Format("%s-> \x02%s\x02: %s", MessageColour(0), target, part);
        return echo;
    });
    return 1;
}
