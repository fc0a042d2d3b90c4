/*
 * Sends a NOTICE to a channel and prints a local echo of it.
 */
#include "commands/scNoticeChan.h"

#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scNoticeChan::C_scNoticeChan()
    : CSlashCommand("notice", {argChannel, argText}, "This command is used to send notices to a channel. To "
                    "use: \"/Notice #channel what you want to say\". ")
{
}

int C_scNoticeChan::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    Send("NOTICE " + target + " :" + text);
    CString echo;
    // Only the echo passes the text through AfterColourCode, since there it comes straight after a
    // colour; the server gets the text as typed.
    echo.Format("%s-> -%s- %s%s", MessageColour(0), target, MessageColour(1), AfterColourCode(text));
    Print(sink, echo);
    return 1;
}
