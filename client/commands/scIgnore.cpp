/*
 * Adds a nick or address to the ignore list and prints a confirmation. Text with "!" or "@" must
 * be a valid mask and is used as typed. A plain nick is looked up among the recent senders first,
 * and only if it is not found does it become a mask on the nick alone, as Bob becomes "Bob!*@*".
 */
#include "commands/scIgnore.h"

#include "core/GlobalState.h"
#include "core/Idiots.h"
#include "core/RecentSenders.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/IRCAddress.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scIgnore::C_scIgnore()
    : CSlashCommand("ignore", {argNick}, "This command is used to add a person or address to the list that are "
                    "ignored. To use: \"/ignore nick or address\" ")
{
}

int C_scIgnore::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    Idiots* idiots = g_state.userPrefs ? g_state.userPrefs->GetIdiots() : nullptr;
    CString line;
    if (target.FindOneOf("!@") >= 0 && !IsValidMask(target)) {
        line.Format("%s! %s is not a valid mask.", MessageColour(14), target);
        Print(sink, line);
        return 1;
    }
    IRCAddress address;
    // Stays TRUE for a typed or built mask; only a full address taken from the recent senders
    // clears it, so AddAddress can tell the two apart.
    BOOL mask = TRUE;
    CString seen;
    if (target.FindOneOf("!@") >= 0) {
        address.Parse(target);
    } else if (g_recentSenders.FindByNick(target, seen)) {
        address.Parse(seen);
        mask = FALSE;
    } else {
        address.Parse(target + "!*@*");
    }
    if (idiots)
        idiots->AddAddress(address, "User-specified /ignore", mask);
    line.Format("%s- %s added to idiot list (in Prefs window).", MessageColour(13), target);
    Print(sink, line);
    return 1;
}
