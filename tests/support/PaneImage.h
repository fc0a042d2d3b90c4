// What a window's text pane shows, as the headless screen has it.
#pragma once

#include "display/headless/HeadlessDisplay.h"
#include "gfx/Surface.h"
#include "support/Pump.h"
#include "ui/Wnd.h"
#include "windows/OutputWnd.h"

// Cuts the pane out of its top-level window's snapshot, after pumping pending messages. Both
// rectangles are in screen coordinates: with the frame at x 100 and the pane at x 110, copying
// starts at the snapshot's column 10.
inline Surface PaneImage(CWnd& window, COutputWnd& pane)
{
    PumpPending();
    const HWND top = window.GetTopLevelParent()->m_hWnd;
    RECT frame{}, area{};
    ::GetWindowRect(top, &frame);
    pane.GetWindowRect(&area);
    const Surface screen = HeadlessDisplay::Active()->Snapshot(top);
    Surface out(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, screen.GetPixel(area.left - frame.left + x, area.top - frame.top + y));
    return out;
}
