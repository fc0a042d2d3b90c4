/*
 * Looks up a text window by its name through g_switchBar and writes the rest of the command's text
 * to that window's pane.
 */
#include "commands/scWndTextWrite.h"

#include "script/Variable.h"
#include "windows/OutputBuffer.h"
#include "windows/SwitchBarWnd.h"
#include "windows/TextWindow.h"

C_scWndTextWrite::C_scWndTextWrite()
    : CSlashCommand("WndTextWrite", {argWord, argText}, "(Script command, see help)")
{
}

int C_scWndTextWrite::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    if (!g_switchBar)
        return 1;
    // The cast gives null both for a name that is not found and for a window of another kind, so
    // both end in the message below.
    auto* window = dynamic_cast<CTextWindow*>(g_switchBar->FindTextWindow(parsed[0].GetString()));
    if (!window) {
        Print(sink, "Attempt to WndTextWrite with a window that doesn't exist.");
        return 1;
    }
    ob<COutputWnd> pane(window->GetPane());
    pane.Write(CellText(parsed[1].GetString()));
    return 1;
}
