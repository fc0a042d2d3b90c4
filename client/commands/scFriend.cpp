/*
 * Turns a nick or mask into a friends-list entry with a level and prints a confirmation. A typed
 * mask is used as given, a nick found among the recent senders gets a mask made from its seen
 * address, and another nick such as Bob becomes "Bob!*@*".
 */
#include "commands/scFriend.h"

#include "core/GlobalState.h"
#include "core/RecentSenders.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/Friends.h"
#include "irc/IRCAddress.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

C_scFriend::C_scFriend()
    : CSlashCommand("Friend", {argWord, argText}, "(Script command, see help)")
{
}

int C_scFriend::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    const CString levelText = parsed[1].GetString();
    // No level means 1. Text without a number reads as 0 and the clamp below lifts it to 1, as it
    // does "-5"; "3" stays 3.
    const long level = levelText.IsEmpty() ? 1 : std::strtol(levelText, nullptr, 10);
    CString line;
    // Only text holding "!" or "@" is checked as a mask; a plain nick skips the test.
    if (target.FindOneOf("!@") >= 0 && !IsValidMask(target)) {
        line.Format("%s! %s is not a valid mask.", MessageColour(14), target);
        Print(sink, line);
        return 1;
    }
    IRCAddress mask;
    CString name = target;
    CString seen;
    if (target.FindOneOf("!@") >= 0) {
        mask.Parse(target);
        name = mask.nick;
    } else if (g_recentSenders.FindByNick(target, seen)) {
        mask.Parse(seen);
        // The nick part is widened in the mask, while name keeps the nick as typed.
        mask = mask.AnyNickMask().MakeHostMask();
    } else {
        mask.Parse(target + "!*@*");
    }
    if (CFriends* friends = g_state.userPrefs ? g_state.userPrefs->GetFriends() : nullptr)
        friends->Add(name, mask.Format(), int(std::clamp(level, 1L, long(INT_MAX))));
    line.Format("%s- %s (%s) added to friend list (in Prefs window).", MessageColour(13), target, mask.Format());
    Print(sink, line);
    return 1;
}
