#include "commands/scWndTextClose.h"

#include "script/Variable.h"
#include "windows/SwitchBarWnd.h"
#include "windows/PlumWnd.h"

C_scWndTextClose::C_scWndTextClose()
    : CSlashCommand("WndTextClose", {argWord}, "(Script command, see help)")
{
}

int C_scWndTextClose::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    if (!g_switchBar)
        return 1;
    CPlumWnd* window = g_switchBar->FindTextWindow(parsed[0].GetString());
    if (!window) {
        Print(sink, "Attempt to WndTextClose with a window that doesn't exist.");
        return 1;
    }
    // The window may be the one whose command runs this: it closes after the command returns.
    window->PostMessage(WM_CLOSE);
    return 1;
}
