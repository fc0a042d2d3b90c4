/*
 * Keeps the range, page and position of a window's own scroll bars in its window record, and shows
 * or hides the bars through the window style. SetScrollPos and SetScrollRange fill a SCROLLINFO
 * for SetScrollInfo, which makes page and position fit before it touches the style; the getters
 * end in GetScrollInfo. ShowScrollBar bypasses the record and changes only the style.
 */
#include "ui/ScrollBar.h"

#include "ui/ScrollBarLayout.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <algorithm>

namespace {

// Null for SB_CTL and SB_BOTH. The callers dereference the result, so they turn those values away
// first.
ScrollBarState* Bar(WindowRecord& rec, int bar)
{
    return bar == SB_VERT ? &rec.vscroll : bar == SB_HORZ ? &rec.hscroll : nullptr;
}

DWORD StyleOf(int bar)
{
    return bar == SB_VERT ? DWORD(WS_VSCROLL) : bar == SB_HORZ ? DWORD(WS_HSCROLL) : bar == SB_BOTH ? DWORD(WS_VSCROLL | WS_HSCROLL) : 0;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info || (bar != SB_VERT && bar != SB_HORZ))
        return 0;
    bool decide = false;
    bool show = false;
    int pos = 0;
    const bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        ScrollBarState& s = *Bar(rec, bar);
        if (info->fMask & SIF_RANGE) {
            s.min = info->nMin;
            s.max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            s.page = int(std::min<UINT>(info->nPage, 0x7fffffff));
        if (info->fMask & SIF_POS)
            s.pos = info->nPos;
        // Counted in 64 bits, since max - min + 1 can overflow an int. 0 .. 99 gives 100; a max
        // below min gives 0, which forces the page to 0 too.
        const long long range = std::max<long long>(0, static_cast<long long>(s.max) - s.min + 1);
        s.page = int(std::clamp<long long>(s.page, 0, range));
        // Comes after the page, on which the limit depends: with 0 .. 99 and a page of 10,
        // position 95 becomes 90. The inner max keeps the upper bound from falling below min,
        // which std::clamp does not allow.
        s.pos = std::clamp(s.pos, s.min, std::max(s.min, ScrollLimit(s)));
        pos = s.pos;
        // A call that sets just the position leaves the bar shown or hidden as it was. With 0 ..
        // 99, a page of 10 shows it and a page of 100 hides it, unless SIF_DISABLENOSCROLL is set.
        if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
            decide = true;
            show = (s.max > s.min && s.page < range) || (info->fMask & SIF_DISABLENOSCROLL);
        }
        return true;
    });
    if (!live)
        return 0;
    if (decide)
        ModifyWindowStyle(hwnd, show ? 0 : StyleOf(bar), show ? StyleOf(bar) : 0);
    if (redraw)
        RedrawFrame(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info || (bar != SB_VERT && bar != SB_HORZ))
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        const ScrollBarState& s = *Bar(rec, bar);
        if (info->fMask & SIF_RANGE) {
            info->nMin = s.min;
            info->nMax = s.max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = UINT(s.page);
        if (info->fMask & SIF_POS)
            info->nPos = s.pos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = s.tracking ? s.trackPos : s.pos;
        return TRUE;
    });
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    // Read before the set overwrites it: the result is the old position, or 0 when there is no
    // such window or bar.
    const int before = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return before;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    // Checked here because SetScrollInfo answers 0 on failure, which is also a valid position.
    if (!IsWindow(hwnd) || (bar != SB_VERT && bar != SB_HORZ))
        return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (min)
        *min = info.nMin;
    if (max)
        *max = info.nMax;
    return TRUE;
}

// Accepts SB_BOTH as well. The choice lasts until a SetScrollInfo call with a range or page
// decides again.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    const DWORD bits = StyleOf(bar);
    if (!bits)
        return FALSE;
    return ModifyWindowStyle(hwnd, show ? 0 : bits, show ? bits : 0);
}
