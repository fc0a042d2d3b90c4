/*
 * Turns the second argument into a ban mask and sends it as MODE +b. A word with "!" or "@" must
 * be a valid mask; a nick found in g_recentSenders becomes a mask of its host; any other nick is
 * banned by name.
 */
#include "commands/scBan.h"

#include "core/RecentSenders.h"
#include "core/Utilities.h"
#include "irc/IRCAddress.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scBan::C_scBan()
    : CSlashCommand("Ban", {argChannel, argWord}, "This command bans somebody from a channel. (You must be a "
                    "channel operator.) To use: \"/ban #channel Nickname/Mask\" ")
{
}

int C_scBan::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString w = parsed[1].GetString();
    // A script's empty string would become "!*@*", which servers widen to everyone.
    if (w.IsEmpty())
        return 0;
    CString mask;
    CString address;
    if (w.FindOneOf("!@") >= 0) {
        if (!IsValidMask(w)) {
            CString line;
            line.Format("%s! %s is not a valid mask.", MessageColour(14), w);
            Print(sink, line);
            // 1 although nothing was sent: a line has been printed, and 0 would promise that
            // nothing was.
            return 1;
        }
        mask = w;
    } else if (g_recentSenders.FindByNick(w, address)) {
        // Anyone from the host the nick was last seen on.
        IRCAddress seen;
        seen.Parse(address);
        mask = seen.AnyNickMask().MakeHostMask().Format();
    } else {
        // Without a known address only the name can be matched: "bob" gives "bob!*@*".
        mask = w + "!*@*";
    }
    CString line;
    line.Format("MODE %s +b %s", parsed[0].GetString(), mask);
    Send(line);
    return 1;
}
