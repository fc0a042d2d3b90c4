#include "ui/ProgressControl.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/ProgressCtrl.h"

#include <algorithm>

int ProgressControl::SetPos(long long pos)
{
    const int old = m_pos;
    m_pos = int(std::clamp<long long>(pos, std::min(m_low, m_high), std::max(m_low, m_high)));
    if (m_pos != old)
        Redraw();
    return old;
}

LRESULT ProgressControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        const LRESULT old = MAKELRESULT(m_low, m_high);
        m_low = short(LOWORD(lParam));
        m_high = short(HIWORD(lParam));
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
        if (next > std::max(m_low, m_high))
            next = std::min(m_low, m_high) + (next - std::max(m_low, m_high));
        return SetPos(next);
    }
    case PBM_SETBARCOLOR: {
        const COLORREF old = m_colour;
        m_colour = COLORREF(lParam);
        Redraw();
        return LRESULT(old == kDefaultBar ? Look::kAccent : old);
    }
    case WM_PAINT:
        PaintClient([&](CDC& dc, const RECT& client) {
            dc.FillSolidRect(&client, Look::kBorderLight);
            const long long span = static_cast<long long>(m_high) - m_low;
            if (span > 0) {
                const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
                const long long done = static_cast<long long>(m_pos) - m_low;
                RECT fill = inner;
                if (Style() & PBS_VERTICAL)
                    fill.top = inner.bottom - int((inner.bottom - inner.top) * done / span);
                else
                    fill.right = inner.left + int((inner.right - inner.left) * done / span);
                const COLORREF colour = m_colour == kDefaultBar ? Look::kAccent : m_colour;
                dc.FillSolidRect(&fill, IsEnabled() ? colour : Look::kGrayText);
            }
            Look::Frame(dc, client, Look::kBorder);
        });
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}
