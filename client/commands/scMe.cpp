/*
 * Sends an action as a PRIVMSG wrapped in \x01 bytes, then prints a local echo.
 */
#include "commands/scMe.h"

#include "core/GlobalState.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scMe::C_scMe()
    : CSlashCommand("Me", {argWord, argText}, "(Script command, see help)")
{
}

int C_scMe::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                    CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    // The literal is split after \x01 because a hex escape would also swallow the A of ACTION.
    Send("PRIVMSG " + target + " :\x01" "ACTION " + text + "\x01");
    CString echo;
    echo.Format("%s-> \x02%s\x02 * %s %s", MessageColour(0), target, g_state.currentNick, text);
    Print(sink, echo);
    return 1;
}
