/*
 * Finds or opens the private window for a nick, then sends the optional text and echoes it there.
 * The window comes first: if none can be had, nothing is sent.
 */
#include "commands/scQuery.h"

#include "commands/ChatWindowOpener.h"
#include "commands/WindowPane.h"
#include "core/GlobalState.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

// Null until it is set from outside; until then a nick without an open window gets the
// not-available message.
PrivateWindowOpener g_openPrivateWindow = nullptr;

C_scQuery::C_scQuery()
    : CSlashCommand("query", {argNick, argText}, "This command is used to open a message window to a user. To "
                    "use: \"/query nickname\". ")
{
}

int C_scQuery::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                       CVariable*)
{
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    // A nick has one private window: the one already open comes forward.
    CPlumWnd* window = g_switchBar ? g_switchBar->FindMessageWindow(target) : nullptr;
    if (window) {
        // A window was found only if g_switchBar was not null, so the pointer needs no second
        // test.
        g_switchBar->RestoreWindow(window);
    } else {
        window = g_openPrivateWindow ? g_openPrivateWindow(target) : nullptr;
        if (!window) {
            SayNotAvailableYet(sink);
            return 1;
        }
    }
    // A nick without text ends here, with its window in place.
    if (text.IsEmpty())
        return 1;
    Send("PRIVMSG " + target + " :" + text);
    // A window without an output pane gets no echo, though the message has been sent.
    if (COutputWnd* pane = OutputPaneOf(window)) {
        CString own;
        own.Format("%s<%s\x08%s\x08%s> %s", MessageColour(11), MessageColour(5), g_state.currentNick,
                   MessageColour(11), text);
        pane->AddText(CellText(own));
    }
    return 1;
}
