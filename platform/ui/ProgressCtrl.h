// CProgressCtrl: a bar that fills as a position moves through a 32-bit range.
#pragma once

#include "ui/ControlWnd.h"

constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;

struct PBRANGE {
    int iLow;
    int iHigh;
};

// Each method sends one message to the control's window, and this class adds no fields, so the
// range and position live in the window's own object.
class CProgressCtrl : public CControlWnd {
public:
    CProgressCtrl() : CControlWnd("msctls_progress32") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    // Both ends travel in one lParam as 16-bit halves. The control reads them back as signed, so
    // -5 to 300 arrives intact; wider ranges need SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    void GetRange(int& lower, int& upper) const
    {
        // Zeroed first, so both ends read 0 if no window fills it in.
        PBRANGE range{};
        ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        lower = range.iLow;
        upper = range.iHigh;
    }
    int GetPos() const { return int(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
    // Returns the position before the move, as OffsetPos and StepIt do; SetStep likewise returns
    // the old step.
    int SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
    int OffsetPos(int delta) { return int(SendMessage(PBM_DELTAPOS, WPARAM(delta))); }
    int SetStep(int step) { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF colour) { return COLORREF(SendMessage(PBM_SETBARCOLOR, 0, LPARAM(colour))); }
};
