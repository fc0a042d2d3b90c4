/*
 * A scroll bar as a window of its own: mouse, timer and key input becomes WM_VSCROLL or WM_HSCROLL
 * to the parent, with this control's handle in lParam. The mouse and timer work is left to m_bar,
 * which reports back through Send. Keys and tracking reports do not set the position here; the
 * parent answers them with SBM_SETPOS or SBM_SETSCROLLINFO. During a drag m_trackPos holds the
 * thumb's place, apart from the position.
 */
#include "ui/ScrollBarControl.h"

#include "gfx/DC.h"
#include "ui/Keyboard.h"
#include "ui/ScrollBarCtrl.h"

#include <algorithm>

void ScrollBarControl::Layout()
{
    GetClientRect(Handle(), &m_bar.rect);
    m_bar.vertical = (Style() & SBS_VERT) != 0;
}

void ScrollBarControl::Send(UINT code, int position)
{
    const HWND parent = GetParent(Handle());
    if (!parent)
        return;
    // Stored before the message goes out, so a parent that asks for SIF_TRACKPOS while handling it
    // gets the new value in full. The message itself carries just 16 bits: 70000 arrives as 4464.
    if (code == SB_THUMBTRACK)
        m_trackPos = position;
    const UINT message = m_bar.vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(parent, message, MAKEWPARAM(code, WORD(position)), reinterpret_cast<LPARAM>(Handle()));
    Redraw();
}

LRESULT ScrollBarControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    // The casts to short keep the sign: during a drag the mouse can be left of or above the
    // control, where 0xFFFF means -1.
    const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    auto send = [this](UINT code, int position) { Send(code, position); };
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        Layout();
        Redraw();
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus, and WM_KEYDOWN below
        // would not see them.
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        const int old = m_bar.pos;
        m_bar.SetPos(int(wParam));
        if (lParam)
            Redraw();
        return old;
    }
    case SBM_GETPOS:
        return m_bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        const int old = m_bar.pos;
        m_bar.min = int(wParam);
        m_bar.max = int(lParam);
        // The same position is set again so that it is measured against the new bounds.
        m_bar.SetPos(m_bar.pos);
        Redraw();
        return old;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_bar.min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_bar.max;
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return m_bar.pos;
        if (info->fMask & SIF_RANGE) {
            m_bar.min = info->nMin;
            m_bar.max = info->nMax;
        }
        // Capped so that a large unsigned page does not turn negative as an int.
        if (info->fMask & SIF_PAGE)
            m_bar.page = int(std::min<UINT>(info->nPage, 0x7FFFFFFF));
        // Comes after range and page, and runs even without SIF_POS, so the old position is fitted
        // to the new values.
        m_bar.SetPos((info->fMask & SIF_POS) ? info->nPos : m_bar.pos);
        if (wParam)
            Redraw();
        return m_bar.pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = m_bar.min;
            info->nMax = m_bar.max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = UINT(m_bar.page);
        if (info->fMask & SIF_POS)
            info->nPos = m_bar.pos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = m_bar.Tracking() ? m_trackPos : m_bar.pos;
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; it counts as another press, so
    // fast clicking loses no steps.
    case WM_LBUTTONDBLCLK:
        if (!IsEnabled())
            return 0;
        if (Style() & WS_TABSTOP)
            SetFocus(self);
        // Until the first SB_THUMBTRACK, the track position reads as the current position and not
        // as the end of an earlier drag.
        m_trackPos = m_bar.pos;
        m_bar.ButtonDown(self, p, send);
        return 0;
    case WM_MOUSEMOVE:
        m_bar.MouseMove(self, p, send);
        return 0;
    case WM_LBUTTONUP:
        m_bar.ButtonUp(self, p, send);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; if it is this one, the drag goes on.
        if (reinterpret_cast<HWND>(lParam) != self)
            m_bar.Cancel(self);
        return 0;
    case WM_TIMER:
        if (m_bar.Timer(self, wParam, send))
            return 0;
        return HandleCommon(message, wParam, lParam);
    case WM_KEYDOWN: {
        // SB_ENDSCROLL is only a starting value: each handled key replaces it, and other keys
        // return without a message.
        UINT code = SB_ENDSCROLL;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
        }
        Send(code, 0);
        // The parent may destroy this control while handling the first message.
        if (IsWindow(self))
            Send(SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        return 0;
    case WM_PAINT:
        PaintClient([&](CDC& dc, const RECT&) {
            // Draws a copy, so the thumb follows the drag while the real position stays put: at
            // position 10 with the thumb dragged to 40, it is drawn at 40 and SBM_GETPOS still
            // answers 10.
            FlatScrollBar shown = m_bar;
            if (m_bar.Tracking())
                shown.SetPos(m_trackPos);
            shown.Draw(dc, IsEnabled());
        });
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}
