/*
 * Turns mouse events on a strip of the owner's client area into SB_ codes, and draws that strip.
 * Drawing, hit testing and thumb drags share one geometry, computed afresh from rect, range and
 * pos, so what is seen and what is hit agree. A press holds one part in m_held until ButtonUp or
 * Cancel; arrows and track repeat through a timer on the owner, while the thumb follows the mouse.
 * Mouse handling leaves pos alone: the bar moves only when the owner answers a code by setting it.
 */
#include "ui/FlatScrollBar.h"

#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/ControlLook.h"
#include "ui/MessageLoop.h"
#include "ui/ScrollBar.h"
#include "ui/WindowApi.h"

#include <algorithm>

namespace {

int Start(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }
int End(const RECT& r, bool vertical) { return vertical ? r.bottom : r.right; }

}  // namespace

// With min 0, max 99 and page 10 the last position is 90, where the page covers 90 to 99. A page
// larger than the range gives min, so nothing scrolls and the clamp in SetPos still has ordered
// bounds.
int FlatScrollBar::Limit() const
{
    const int limit = page > 0 ? max - page + 1 : max;
    return std::max(min, limit);
}

void FlatScrollBar::SetPos(int position)
{
    pos = std::clamp(position, min, Limit());
}

FlatScrollBar::Geometry FlatScrollBar::Layout() const
{
    Geometry g{};
    const int length = End(rect, vertical) - Start(rect, vertical);
    // In a bar shorter than two arrows they share the length, leaving a track of at most one
    // pixel.
    const int arrow = std::min(kSize, length / 2);
    auto span = [&](int a, int b) {
        return vertical ? RECT{rect.left, a, rect.right, b} : RECT{a, rect.top, b, rect.bottom};
    };
    const int s = Start(rect, vertical), e = End(rect, vertical);
    g.up = span(s, s + arrow);
    g.down = span(e - arrow, e);
    g.track = span(s + arrow, e - arrow);
    const int trackLength = std::max(0, length - 2 * arrow);
    const long long range = static_cast<long long>(max) - min + 1;
    // The thumb is to the track as the page is to the range: a 200 pixel bar over 0 to 99 with
    // page 10 has a 168 pixel track and a 16 pixel thumb. At pos 45 of 90 its offset is 152 * 45 /
    // 90 = 76.
    int thumb = page > 0 && range > 0 ? int(static_cast<long long>(trackLength) * page / range) : kSize;
    thumb = std::clamp(thumb, std::min(8, trackLength), trackLength);
    const int span2 = Limit() - min;
    if (span2 <= 0 || trackLength < 8) {
        // HitTest takes the empty thumb to mean that the track has no paging areas.
        g.thumb = RECT{};
        return g;
    }
    const int offset = int(static_cast<long long>(trackLength - thumb) * (pos - min) / span2);
    g.thumb = span(s + arrow + offset, s + arrow + offset + thumb);
    return g;
}

void FlatScrollBar::Draw(CDC& dc, bool enabled) const
{
    const Geometry g = Layout();
    const bool active = enabled && CanScroll();
    using Look::Direction;
    Look::ArrowButton(dc, g.up, vertical ? Direction::Up : Direction::Left, m_held == Part::LineUp && m_over, active);
    Look::ArrowButton(dc, g.down, vertical ? Direction::Down : Direction::Right, m_held == Part::LineDown && m_over, active);
    Look::Track(dc, g.track);
    if (active)
        Look::Thumb(dc, g.thumb);
}

FlatScrollBar::Part FlatScrollBar::HitTest(POINT p) const
{
    auto in = [&](const RECT& r) { return CRect(r).PtInRect(p) != FALSE; };
    if (!in(rect))
        return Part::None;
    const Geometry g = Layout();
    if (in(g.up))
        return Part::LineUp;
    if (in(g.down))
        return Part::LineDown;
    if (in(g.thumb))
        return Part::Thumb;
    const int at = vertical ? p.y : p.x;
    const int thumbStart = Start(g.thumb, vertical);
    if (g.thumb.right <= g.thumb.left)
        return Part::None;
    return at < thumbStart ? Part::PageUp : Part::PageDown;
}

int FlatScrollBar::PositionAt(POINT p) const
{
    const Geometry g = Layout();
    const int trackLength = End(g.track, vertical) - Start(g.track, vertical);
    const int thumbLength = End(g.thumb, vertical) - Start(g.thumb, vertical);
    const int free = trackLength - thumbLength;
    if (free <= 0)
        return pos;
    // Layout's offset reversed: 76 pixels into 152 free ones gives 76 * 90 / 152 = 45. The clamp
    // below catches a mouse dragged past either end.
    const int at = (vertical ? p.y : p.x) - m_grabOffset - Start(g.track, vertical);
    const long long value = min + static_cast<long long>(at) * (Limit() - min) / free;
    return int(std::clamp<long long>(value, min, Limit()));
}

UINT FlatScrollBar::CodeOf(Part part) const
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool FlatScrollBar::ButtonDown(HWND owner, POINT p, const ScrollFn& scroll)
{
    const Part part = HitTest(p);
    if (part == Part::None)
        return CRect(rect).PtInRect(p) != FALSE;
    if (!CanScroll())
        return true;
    m_held = part;
    m_over = true;
    m_last = p;
    SetCapture(owner);
    if (part == Part::Thumb) {
        // Keeping the grip point stops the thumb from jumping to the mouse at the first move.
        m_grabOffset = (vertical ? p.y : p.x) - Start(Layout().thumb, vertical);
        m_trackPos = pos;
        InvalidateRect(owner, &rect, FALSE);
        return true;
    }
    scroll(CodeOf(part), 0);
    // The callback may destroy the owner or end the press, so both are checked before the repeat
    // is armed. The first wait is 350 ms; Timer then re-arms the same id at 50.
    if (IsWindow(owner) && m_held != Part::None)
        SetTimer(owner, kRepeatTimer, 350, nullptr);
    return true;
}

bool FlatScrollBar::MouseMove(HWND owner, POINT p, const ScrollFn& scroll)
{
    if (m_held == Part::None)
        return false;
    m_last = p;
    if (m_held == Part::Thumb) {
        const int at = PositionAt(p);
        if (at != m_trackPos) {
            m_trackPos = at;
            scroll(SB_THUMBTRACK, at);
        }
        return true;
    }
    const bool over = HitTest(p) == m_held;
    if (over != m_over) {
        m_over = over;
        InvalidateRect(owner, &rect, FALSE);
    }
    return true;
}

bool FlatScrollBar::Timer(HWND owner, UINT_PTR id, const ScrollFn& scroll)
{
    if (id != kRepeatTimer)
        return false;
    if (m_held == Part::None || m_held == Part::Thumb) {
        KillTimer(owner, id);
        return true;
    }
    // Repeating pauses while the mouse is off the held part, and paging stops once the thumb
    // arrives under the mouse.
    if (HitTest(m_last) == m_held)
        scroll(CodeOf(m_held), 0);
    if (IsWindow(owner) && m_held != Part::None)
        SetTimer(owner, kRepeatTimer, 50, nullptr);
    return true;
}

bool FlatScrollBar::ButtonUp(HWND owner, POINT, const ScrollFn& scroll)
{
    if (m_held == Part::None)
        return false;
    const Part held = m_held;
    // Cleared before the capture is released, so that a Cancel set off by the release finds
    // nothing held, and the callbacks below see Tracking() as false.
    m_held = Part::None;
    KillTimer(owner, kRepeatTimer);
    if (GetCapture() == owner)
        ReleaseCapture();
    InvalidateRect(owner, &rect, FALSE);
    if (held == Part::Thumb)
        scroll(SB_THUMBPOSITION, m_trackPos);
    if (IsWindow(owner))
        scroll(SB_ENDSCROLL, 0);
    return true;
}

void FlatScrollBar::Cancel(HWND owner)
{
    if (m_held == Part::None)
        return;
    m_held = Part::None;
    KillTimer(owner, kRepeatTimer);
    InvalidateRect(owner, &rect, FALSE);
}
