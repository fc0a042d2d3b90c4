/*
 * Fits saved window rectangles into the MDI client and moves windows onto them exactly.
 */
#include "windows/ChildPlacement.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

namespace {

// With size 600, an edge pair of 560 and 860 shifts by -60 to 500 and 800, and high is then cut to
// 600.
void Fit(LONG& low, LONG& high, int size)
{
    if (size - 50 < low) {
        const LONG shift = size - low - 100;
        low += shift;
        high += shift;
    }
    if (high > size)
        high = size;
}

}  // namespace

RECT FitSavedRect(RECT rect, int width, int height)
{
    Fit(rect.left, rect.right, width);
    Fit(rect.top, rect.bottom, height);
    return rect;
}

RECT RectInParent(const CWnd& window)
{
    RECT rect{};
    window.GetWindowRect(&rect);
    if (CWnd* parent = window.GetParent())
        parent->ScreenToClient(&rect);
    return rect;
}

void MoveExactly(CWnd& window, const RECT& rect)
{
    window.MoveWindow(&rect, FALSE);
    const RECT actual = RectInParent(window);
    // Mirrors the error: if left 10 was asked for and the frame landed at 12, the second move asks
    // for 8.
    const RECT corrected{2 * rect.left - actual.left, 2 * rect.top - actual.top, 2 * rect.right - actual.right,
                         2 * rect.bottom - actual.bottom};
    window.MoveWindow(&corrected, FALSE);
}
