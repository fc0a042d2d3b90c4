/*
 * Adds a nick to the notify list or, with a leading "-", removes it, and prints one line telling
 * the outcome. The list lives in g_notify and is changed only after the name has been checked.
 */
#include "commands/scNotify.h"

#include "core/Notify.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scNotify::C_scNotify()
    : CSlashCommand("notify", {argNick}, "This command is used to add or remove a nickname to the 'notify "
                    "list'. You are informed whenever people on that list join or leave IRC. To use: \"/notify "
                    "nickname\" or \"/notify -nickname\"")
{
}

int C_scNotify::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The words were valid, so this returns 1 after telling the user.
    if (!g_notify) {
        SayNotAvailableYet(sink);
        return 1;
    }
    CString target = parsed[0].GetString();
    // "-bob" sets remove and leaves "bob" as the target.
    const bool remove = target[0] == '-';
    if (remove)
        target = target.Mid(1);
    if (target.IsEmpty())
        return 0;  // "-" alone names nobody
    // The list searches the user's entries only: the hidden services watcher can be neither
    // removed nor added again, and it counts as listed.
    const bool listed = g_notify->FindNick(target) >= 0 || Notify::IsReserved(target);
    CString line;
    // Tests FindNick rather than listed: a reserved nick counts as listed, yet must end in the
    // "not on" line.
    if (remove && g_notify->FindNick(target) >= 0) {
        g_notify->RemoveNick(target);
        line.Format("%s- Nickname %s%s%s removed from notify list.", MessageColour(13), MessageColour(5), target,
                    MessageColour(13));
    } else if (remove) {
        line.Format("%s- Nickname %s%s%s is not on notify list.", MessageColour(14), MessageColour(5), target,
                    MessageColour(14));
    } else if (listed || !g_notify->AddNick(target)) {
        line.Format("%s- Nickname %s%s%s is already on notify list.", MessageColour(14), MessageColour(5), target,
                    MessageColour(14));
    } else {
        line.Format("%s- Nickname %s%s%s added to notify list.", MessageColour(13), MessageColour(5), target,
                    MessageColour(13));
    }
    Print(sink, line);
    return 1;
}
