/*
 * Keeps a progress bar's range, position and step, and paints the filled part from them. Messages
 * arrive in Proc, and those that move the position go through SetPos, which clamps it and redraws
 * only on a change. Painting derives the bar afresh from the stored numbers, and messages not
 * handled here go to HandleCommon.
 */
#include "ui/ProgressControl.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/ProgressCtrl.h"

#include <algorithm>

int ProgressControl::SetPos(long long pos)
{
    const int old = m_pos;
    // The range may be given with its ends reversed, and std::clamp needs them in order. The wider
    // type lets callers pass a sum that no longer fits an int.
    m_pos = int(std::clamp<long long>(pos, std::min(m_low, m_high), std::max(m_low, m_high)));
    if (m_pos != old)
        Redraw();
    return old;
}

LRESULT ProgressControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        // The old range is returned as two 16-bit halves, so wider bounds are cut; PBM_GETRANGE
        // gives them whole.
        const LRESULT old = MAKELRESULT(m_low, m_high);
        m_low = short(LOWORD(lParam));
        m_high = short(HIWORD(lParam));
        // Pulls the position into the new range. The Redraw after it is still needed, because the
        // bar's length changes even when the position does not.
        SetPos(m_pos);
        Redraw();
        return old;
    }
    case PBM_SETRANGE32: {
        const LRESULT old = MAKELRESULT(m_low, m_high);
        m_low = int(wParam);
        m_high = int(lParam);
        SetPos(m_pos);
        Redraw();
        return old;
    }
    case PBM_GETRANGE:
        if (lParam)
            *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{m_low, m_high};
        return wParam ? m_low : m_high;
    case PBM_SETPOS:
        return SetPos(int(wParam));
    case PBM_GETPOS:
        return m_pos;
    case PBM_DELTAPOS:
        return SetPos(static_cast<long long>(m_pos) + int(wParam));
    case PBM_SETSTEP: {
        const int old = m_step;
        m_step = int(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        long long next = static_cast<long long>(m_pos) + m_step;
        // In a range of 0 to 100, a step of 10 from 95 gives 105 and so lands on 5; reaching
        // exactly 100 does not wrap.
        if (next > std::max(m_low, m_high))
            next = std::min(m_low, m_high) + (next - std::max(m_low, m_high));
        return SetPos(next);
    }
    case PBM_SETBARCOLOR: {
        const COLORREF old = m_colour;
        m_colour = COLORREF(lParam);
        Redraw();
        return LRESULT(old == kDefaultBar ? Look::kSelection : old);
    }
    case WM_PAINT:
        PaintClient([&](CDC& dc, const RECT& client) {
            dc.FillSolidRect(&client, Look::kFace);
            const long long span = static_cast<long long>(m_high) - m_low;
            // An empty or reversed range draws no bar, which also avoids dividing by zero below.
            if (span > 0) {
                const RECT inner = Look::Inset(client, 2);
                const long long done = static_cast<long long>(m_pos) - m_low;
                const bool vertical = (Style() & PBS_VERTICAL) != 0;
                const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
                // Multiplied before dividing, in 64 bits: 25 of 100 on a length of 200 fills 50
                // pixels.
                const int filled = int(length * done / span);
                const COLORREF colour = !IsEnabled() ? Look::kGrayText : m_colour == kDefaultBar ? Look::kSelection : m_colour;
                // Blocks two thirds as long as the bar is thick, two pixels apart.
                const int thick = vertical ? inner.right - inner.left : inner.bottom - inner.top;
                const int block = (Style() & PBS_SMOOTH) ? length : std::max(2, thick * 2 / 3);
                // A bar 15 thick has blocks of 10, so 25 filled pixels give 0 to 10, 12 to 22 and
                // a cut block from 24 to 25. A smooth bar is one block.
                for (int at = 0; at < filled; at += block + 2) {
                    const int end = std::min(filled, at + block);
                    const RECT part = vertical ? RECT{inner.left, inner.bottom - end, inner.right, inner.bottom - at}
                                               : RECT{inner.left + at, inner.top, inner.left + end, inner.bottom};
                    dc.FillSolidRect(&part, colour);
                }
            }
            Look::DrawEdge(dc, client, Look::Edge::ThinSunken);
        });
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}
