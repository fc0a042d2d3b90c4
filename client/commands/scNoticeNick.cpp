/*
 * Sends a NOTICE to a nick and prints an echo with the nick in its own colour.
 */
#include "commands/scNoticeNick.h"

#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scNoticeNick::C_scNoticeNick()
    : CSlashCommand("notice", {argNick, argText}, "This command is used to send notices to a user. To use: "
                    "\"/Notice nickname what you want to say\". ")
{
}

int C_scNoticeNick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    Send("NOTICE " + target + " :" + text);
    CString echo;
    // A \x08 stands between the colour and the nick, so only the text, which directly follows a
    // colour, goes through AfterColourCode.
    echo.Format("%s-> -%s\x08%s\x08%s- %s%s", MessageColour(0), MessageColour(5), target, MessageColour(0),
                MessageColour(1), AfterColourCode(text));
    Print(sink, echo);
    return 1;
}
