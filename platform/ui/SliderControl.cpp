/*
 * Runs a slider window: it holds a position between two limits, maps it to a place on the channel
 * and back, and reports the user's moves to the parent. Keys and clicks beside the thumb go
 * through UserMove, which moves, reports and ends the track in one go; a drag is spread over
 * button down, mouse moves and button up. Messages that set values use SetPos without Send, so the
 * parent hears nothing of them. A parent may destroy the window while handling a report, so the
 * handle is copied first and tested with IsWindow before a second one is sent.
 */
#include "ui/SliderControl.h"

#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/ControlLook.h"
#include "ui/Keyboard.h"
#include "ui/SliderCtrl.h"

#include <algorithm>

namespace {

constexpr int kThumbLength = 10;  // along the channel
constexpr int kThumbWidth = 18;   // across it

}  // namespace

bool SliderControl::Vertical() const
{
    return (Style() & TBS_VERT) != 0;
}

RECT SliderControl::Channel() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    // Half the thumb and two pixels more, so that the thumb stays inside the client area at both
    // limits.
    const int margin = kThumbLength / 2 + 2;
    if (Vertical()) {
        const int x = (client.left + client.right) / 2;
        return RECT{x - 2, client.top + margin, x + 2, client.bottom - margin};
    }
    const int y = (client.top + client.bottom) / 2;
    return RECT{client.left + margin, y - 2, client.right - margin, y + 2};
}

RECT SliderControl::Thumb() const
{
    const RECT c = Channel();
    // At least 1, because equal limits would otherwise divide by zero. With a channel from 7 to
    // 107 and limits of 0 and 100, position 25 centres the thumb on 7 + 100 * 25 / 100 = 32.
    const long long span = std::max(1LL, static_cast<long long>(m_max) - m_min);
    if (Vertical()) {
        const int y = c.top + int((c.bottom - c.top) * (static_cast<long long>(m_pos) - m_min) / span);
        const int x = (c.left + c.right) / 2;
        return RECT{x - kThumbWidth / 2, y - kThumbLength / 2, x + kThumbWidth / 2, y + kThumbLength / 2};
    }
    const int x = c.left + int((c.right - c.left) * (static_cast<long long>(m_pos) - m_min) / span);
    const int y = (c.top + c.bottom) / 2;
    return RECT{x - kThumbLength / 2, y - kThumbWidth / 2, x + kThumbLength / 2, y + kThumbWidth / 2};
}

// The inverse of Thumb, for a point that may lie outside the channel. Half the length is added to
// round to the nearest position: 37 pixels along a channel of 100 with limits 0 and 10 gives (370
// + 50) / 100 = 4.
int SliderControl::PosAt(POINT p) const
{
    const RECT c = Channel();
    const int length = Vertical() ? c.bottom - c.top : c.right - c.left;
    const int at = (Vertical() ? p.y - c.top : p.x - c.left) - m_grab;
    if (length <= 0)
        return m_min;
    const long long pos = m_min + (static_cast<long long>(at) * (static_cast<long long>(m_max) - m_min) + length / 2) / length;
    return int(std::clamp<long long>(pos, m_min, m_max));
}

void SliderControl::SetPos(int pos)
{
    // The limits arrive one at a time, so the minimum can briefly exceed the maximum. The inner
    // max keeps the bounds of clamp in order, and the position then waits at the minimum.
    pos = std::clamp(pos, m_min, std::max(m_min, m_max));
    if (pos == m_pos)
        return;
    m_pos = pos;
    Redraw();
}

void SliderControl::Send(UINT code)
{
    if (HWND parent = GetParent(Handle())) {
        // Only the two thumb codes carry a position, and the high word has just 16 bits for it.
        // For other codes, or wider ranges, the parent asks with TBM_GETPOS.
        const WORD position = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? WORD(m_pos) : 0;
        SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(Handle()));
    }
}

// The report goes out even when SetPos changed nothing, as with an arrow key pressed at the limit.
void SliderControl::UserMove(int pos, UINT code)
{
    const HWND self = Handle();
    SetPos(pos);
    Send(code);
    if (IsWindow(self))
        Send(TB_ENDTRACK);
}

LRESULT SliderControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    // The casts to short keep the sign: during a drag the captured mouse can be left of or above
    // the window, where its co-ordinates are negative.
    const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    // Without a positive page size a page is a fifth of the range, but at least 1: limits of 0 and
    // 100 give 20.
    const int page = m_page > 0 ? m_page : std::max(1, (m_max - m_min) / 5);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return m_pos;
    case TBM_SETPOS:
        SetPos(int(lParam));
        return 0;
    case TBM_GETRANGEMIN:
        return m_min;
    case TBM_GETRANGEMAX:
        return m_max;
    case TBM_SETRANGE:
        // Both limits share lParam as signed 16-bit halves; wider ones need TBM_SETRANGEMIN and
        // TBM_SETRANGEMAX.
        m_min = short(LOWORD(lParam));
        m_max = short(HIWORD(lParam));
        SetPos(m_pos);
        // Needed besides SetPos, which skips its redraw when the position stays the same although
        // the thumb's place has changed with the limits.
        Redraw();
        return 0;
    case TBM_SETRANGEMIN:
        m_min = int(lParam);
        SetPos(m_pos);
        Redraw();
        return 0;
    case TBM_SETRANGEMAX:
        m_max = int(lParam);
        SetPos(m_pos);
        Redraw();
        return 0;
    case TBM_SETPAGESIZE: {
        // The page in force, which may be the derived fifth rather than a stored size.
        const int old = page;
        m_page = int(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return page;
    case TBM_SETLINESIZE: {
        const int old = m_line;
        m_line = int(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return m_line;
    case TBM_SETTICFREQ:
        // Paint divides by this and steps its loop with it, so it must not drop below 1.
        m_ticFreq = std::max(1, int(wParam));
        Redraw();
        return 0;
    case TBM_SETTIC:
        if (int(lParam) < m_min || int(lParam) > m_max)
            return FALSE;
        m_tics.push_back(int(lParam));
        Redraw();
        return TRUE;
    case TBM_CLEARTICS:
        m_tics.clear();
        if (wParam)
            Redraw();
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP: UserMove(m_pos - m_line, TB_LINEUP); break;
        case VK_RIGHT:
        case VK_DOWN: UserMove(m_pos + m_line, TB_LINEDOWN); break;
        case VK_PRIOR: UserMove(m_pos - page, TB_PAGEUP); break;
        case VK_NEXT: UserMove(m_pos + page, TB_PAGEDOWN); break;
        case VK_HOME: UserMove(m_min, TB_TOP); break;
        case VK_END: UserMove(m_max, TB_BOTTOM); break;
        default: break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != self)
            SetFocus(self);
        // Changing the focus runs other handlers, which may have destroyed the window.
        if (!IsWindow(self))
            return 0;
        const RECT thumb = Thumb();
        if (CRect(thumb).PtInRect(p)) {
            m_dragging = true;
            // How far from the thumb's centre it was gripped. PosAt subtracts this, so the thumb
            // does not jump to the pointer: a press at 35 on a thumb centred at 32 stores 3.
            m_grab = Vertical() ? p.y - (thumb.top + thumb.bottom) / 2 : p.x - (thumb.left + thumb.right) / 2;
            SetCapture(self);
            Redraw();
            return 0;
        }
        const bool before = Vertical() ? p.y < thumb.top : p.x < thumb.left;
        // One page towards the pointer, not all the way to it; SetPos stops the move at the
        // limits.
        UserMove(before ? m_pos - page : m_pos + page, before ? TB_PAGEUP : TB_PAGEDOWN);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_dragging) {
            const int pos = PosAt(p);
            // Mouse moves that stay within one position send nothing.
            if (pos != m_pos) {
                SetPos(pos);
                Send(TB_THUMBTRACK);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it causes finds no drag
            // to break off.
            m_dragging = false;
            m_grab = 0;
            ReleaseCapture();
            Redraw();
            Send(TB_THUMBPOSITION);
            if (IsWindow(self))
                Send(TB_ENDTRACK);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. A drag broken off this way leaves the position
        // where it is.
        if (m_dragging && reinterpret_cast<HWND>(lParam) != self) {
            m_dragging = false;
            Redraw();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void SliderControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        dc.FillSolidRect(&client, Look::kFace);
        const RECT channel = Channel();
        dc.FillSolidRect(&channel, Look::kField);
        Look::DrawEdge(dc, channel, Look::Edge::Sunken);
        const long long span = std::max(1LL, static_cast<long long>(m_max) - m_min);
        auto tick = [&](int value) {
            if (Vertical()) {
                const int y = channel.top + int((channel.bottom - channel.top) * (static_cast<long long>(value) - m_min) / span);
                // Starts 11 pixels from the channel's middle line, beyond the 9 that half the
                // thumb covers, so the thumb does not hide the tick.
                dc.FillSolidRect(channel.right + 9, y, 4, 1, Look::kText);
            } else {
                const int x = channel.left + int((channel.right - channel.left) * (static_cast<long long>(value) - m_min) / span);
                dc.FillSolidRect(x, channel.bottom + 9, 1, 4, Look::kText);
            }
        };
        if (!(Style() & TBS_NOTICKS)) {
            tick(m_min);
            tick(m_max);
            // Automatic ticks are dropped when there would be more than 200 steps: limits 0 and
            // 1000 show them at a frequency of 5, but not of 4.
            if ((Style() & TBS_AUTOTICKS) && span / m_ticFreq <= 200) {
                // A long long counter can step past the largest int and end the loop; an int would
                // overflow.
                for (long long v = m_min; v <= m_max; v += m_ticFreq)
                    tick(int(v));
            }
            for (int v : m_tics)
                tick(v);
        }
        if (!(Style() & TBS_NOTHUMB)) {
            const RECT thumb = Thumb();
            dc.FillSolidRect(&thumb, Look::kFace);
            Look::DrawEdge(dc, thumb, Look::Edge::Button);
            if (!enabled) {
                // A disabled thumb shows the chequer of an unusable part.
                Look::Track(dc, Look::Inset(thumb, 2));
            }
        }
        if (HasFocus())
            Look::FocusRect(dc, client);
    });
}
