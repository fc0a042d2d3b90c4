/*
 * Shows text locally, without sending it to the server. The first word may choose the pane, either
 * "~top" for the control bar or the name of a channel window; otherwise the text goes to the
 * current output.
 */
#include "commands/scEcho.h"

#include "commands/WindowPane.h"
#include "core/CurrentOutput.h"
#include "script/Variable.h"
#include "windows/CellText.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

C_scEcho::C_scEcho()
    : CSlashCommand("echo", {argText}, "This command is used to display a message on the active window or a "
                    "channel. To use: \"/echo message\", or \"/echo #channel message\". ")
{
}

int C_scEcho::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Without a switch bar there is no main frame to show anything in.
    if (!g_switchBar)
        return 1;
    const CString text = parsed[0].GetString();
    const int space = text.Find(' ');
    // "#plum hello there" splits at 5 into "#plum" and "hello there". Text without a blank is
    // never taken as a target, so "#plum" alone is shown as it is.
    if (space >= 0) {
        const CString first = text.Left(space);
        const CString rest = text.Mid(space + 1);
        COutputWnd* pane = nullptr;
        if (first == "~top")
            pane = g_controlBar ? g_controlBar->GetOutputPane() : nullptr;
        else
            pane = OutputPaneOf(g_switchBar->FindChannelWindow(first));
        if (pane) {
            pane->AddText(CellText(rest));
            return 1;
        }
    }
    // When the first word names no pane, it is part of the message: the whole text is written, not
    // just rest.
    WriteToCurrentOutput(text);
    return 1;
}
