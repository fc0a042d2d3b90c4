#include "commands/scClear.h"

#include "core/GlobalState.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"

C_scClear::C_scClear()
    : CSlashCommand("Clear", {}, "This command is used to clear the current output window.To use: \"/clear\" ")
{
}

int C_scClear::Execute(CVariable*, const CString&, const CString&, COutputBuffer*,
                       CVariable*)
{
    // Not the caller's sink: the pane the user looks at, or the control bar's when that has gone.
    COutputWnd* pane = g_state.currentOutput;
    if (!pane && g_controlBar)
        pane = g_controlBar->GetOutputPane();
    if (pane)
        pane->Clear();
    return 1;
}
