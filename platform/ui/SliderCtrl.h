// CSliderCtrl: a thumb moved along a range with the mouse or the keys. Each move by the user
// sends WM_HSCROLL (WM_VSCROLL when vertical) with a TB_ code to the parent, then TB_ENDTRACK;
// setting the position from code sends nothing.
#pragma once

#include "ui/ControlWnd.h"

constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
// Shares its bit with TBS_LEFT, as TBS_BOTTOM and TBS_RIGHT share zero; TBS_VERT tells which pair
// is meant. The zero styles are defaults and cannot be tested with a mask.
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;

// Numbers from WM_USER up belong to the window class, so these mean something else when sent to
// another kind of control.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETTIC = WM_USER + 4;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_CLEARTICS = WM_USER + 9;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;

// Numerically equal to the SB_ codes of scroll bars. They arrive in the low word of wParam.
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CControlWnd {
public:
    CSliderCtrl() : CControlWnd("msctls_trackbar32") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    int GetPos() const { return int(::SendMessage(m_hWnd, TBM_GETPOS, 0, 0)); }
    // The control holds the value to its range: 150 on a slider from 0 to 100 becomes 100.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, LPARAM(pos)); }
    // Uses two messages, so that each limit can be a full int. The position is fitted after each
    // one: moving a slider at 50 from 0..100 to 200..300 leaves it at 200.
    void SetRange(int min, int max, BOOL redraw = FALSE)
    {
        SendMessage(TBM_SETRANGEMIN, FALSE, LPARAM(min));
        SendMessage(TBM_SETRANGEMAX, redraw, LPARAM(max));
    }
    void GetRange(int& min, int& max) const
    {
        min = GetRangeMin();
        max = GetRangeMax();
    }
    int GetRangeMin() const { return int(::SendMessage(m_hWnd, TBM_GETRANGEMIN, 0, 0)); }
    int GetRangeMax() const { return int(::SendMessage(m_hWnd, TBM_GETRANGEMAX, 0, 0)); }
    void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, LPARAM(min)); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, LPARAM(max)); }
    // Returns the page used until now. A size of zero or less makes the control page by a fifth of
    // its range.
    int SetPageSize(int size) { return int(SendMessage(TBM_SETPAGESIZE, 0, LPARAM(size))); }
    int GetPageSize() const { return int(::SendMessage(m_hWnd, TBM_GETPAGESIZE, 0, 0)); }
    int SetLineSize(int size) { return int(SendMessage(TBM_SETLINESIZE, 0, LPARAM(size))); }
    int GetLineSize() const { return int(::SendMessage(m_hWnd, TBM_GETLINESIZE, 0, 0)); }
    // Shows only with TBS_AUTOTICKS; a frequency below 1 is taken as 1.
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, WPARAM(frequency)); }
    // FALSE for a position outside the current range, so set the range before adding tics.
    BOOL SetTic(int position) { return BOOL(SendMessage(TBM_SETTIC, 0, LPARAM(position))); }
    // Removes the tics added with SetTic; those at the ends and the automatic ones are still
    // drawn. Without `redraw` the old ones stay visible until the next paint.
    void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, redraw); }
};
