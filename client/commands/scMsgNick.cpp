/*
 * Sends a private message through SendMessageText, like C_scMsgChan, but with an echo that colours
 * the nick.
 */
#include "commands/scMsgNick.h"

#include "commands/MessageCapture.h"
#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scMsgNick::C_scMsgNick()
    : CSlashCommand("msg", {argNick, argText}, "This command is used to send messages to a user. To use: \"/msg "
                    "nickname what you want to say\". This command is also used if you just type into a message "
                    "window with no command.")
{
}

int C_scMsgNick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    SendMessageText(sink, target, text, [&](const CString& part) {
        CString echo;
        // The nick comes straight after a colour, so it goes through AfterColourCode; part follows
        // ": " and needs no such step. The second MessageColour(0) returns to the line's own
        // colour.
        echo.Format("%s-> \x08%s%s%s\x08: %s", MessageColour(0), MessageColour(5), AfterColourCode(target),
                    MessageColour(0), part);
        return echo;
    });
    return 1;
}
