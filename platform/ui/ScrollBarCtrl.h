// CScrollBar: a scroll-bar control. Working it sends WM_HSCROLL or WM_VSCROLL (lParam: the
// control) to its parent, which moves the position itself with SetScrollPos.
#pragma once

#include "ui/ControlWnd.h"
#include "ui/ScrollBar.h"

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

class CScrollBar : public CControlWnd {
public:
    CScrollBar() : CControlWnd("ScrollBar") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    int GetScrollPos() const { return int(::SendMessage(m_hWnd, SBM_GETPOS, 0, 0)); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return int(SendMessage(SBM_SETPOS, WPARAM(pos), redraw)); }
    void GetScrollRange(int* min, int* max) const { ::SendMessage(m_hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max)); }
    // The redraw choice travels in the message number, because the two limits already fill wParam
    // and lParam.
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) { SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(min), LPARAM(max)); }
    // Returns TRUE whatever the control answers.
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) { SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)); return TRUE; }
    // Overwrites the caller's fMask with `mask`, but leaves cbSize for the caller to fill in
    // beforehand, as GetScrollLimit does. A null pointer gives FALSE and sends nothing.
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL)
    {
        if (!info)
            return FALSE;
        info->fMask = mask;
        return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    // The last position at which a full page still fits: a range of 0 to 99 with a page of 10
    // gives 99 - 10 + 1 = 90. Without a page it is nMax itself. The structure starts zeroed, so
    // fields the control leaves alone count as 0.
    int GetScrollLimit()
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
        return info.nPage ? info.nMax - int(info.nPage) + 1 : info.nMax;
    }
    void ShowScrollBar(BOOL show = TRUE) { ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE); }
};
