/*
 * Turns a bar's rectangle and scroll state into the places of its arrows, track and thumb, and
 * turns a thumb place back into a position. Start and Along reduce a rectangle to one axis and
 * Span builds it up again, so the arithmetic is written once for both directions. Both mappings
 * take their upper end from ScrollLimit and must keep doing so, or a dragged thumb would not stay
 * where it was put.
 */
#include "ui/ScrollBarLayout.h"

#include "ui/NonClient.h"

#include <algorithm>

namespace {

int Along(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
int Start(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }

RECT Span(const RECT& bar, bool vertical, int from, int to)
{
    return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}

}  // namespace

int ScrollLimit(const ScrollBarState& s)
{
    return s.page > 0 ? std::max(s.min, s.max - s.page + 1) : s.max;
}

ScrollBarParts LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s, bool tracking)
{
    ScrollBarParts parts;
    parts.vertical = vertical;
    const int length = Along(bar, vertical);
    const int start = Start(bar, vertical);
    // A bar too short for two full arrows gives each of them half its length, so they do not
    // overlap.
    const int arrow = std::min<int>(kScrollBarSize, length / 2);
    parts.up = Span(bar, vertical, start, start + arrow);
    parts.down = Span(bar, vertical, start + length - arrow, start + length);
    parts.track = Span(bar, vertical, start + arrow, start + length - arrow);
    const int trackLength = length - 2 * arrow;
    // Widened before subtracting, since the distance between two int limits can exceed an int.
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    if (range <= 1 || s.page >= range || trackLength <= 0)
        return parts;
    const int thumbLength = s.page > 0 ? int(std::max<long long>(8, trackLength * s.page / range)) : int(kScrollBarSize);
    if (thumbLength >= trackLength)
        return parts;
    const int limit = ScrollLimit(s);
    const int pos = std::clamp(tracking ? s.trackPos : s.pos, s.min, limit);
    // Positions 0 to 99 with a page of 10 on a 200-pixel track give a 20-pixel thumb and a limit
    // of 90; position 45 then lies 45 * 180 / 90 = 90 pixels along.
    const int offset = limit > s.min ? int(static_cast<long long>(pos - s.min) * (trackLength - thumbLength) / (limit - s.min)) : 0;
    const int thumbStart = start + arrow + offset;
    parts.thumb = Span(bar, vertical, thumbStart, thumbStart + thumbLength);
    return parts;
}

int ScrollPosForThumb(const ScrollBarParts& parts, const ScrollBarState& s, int start)
{
    const int trackStart = Start(parts.track, parts.vertical);
    const int room = Along(parts.track, parts.vertical) - Along(parts.thumb, parts.vertical);
    const int limit = ScrollLimit(s);
    if (room <= 0 || limit <= s.min)
        return s.min;
    // Dragging beyond either end counts as that end.
    const long long offset = std::clamp(start - trackStart, 0, room);
    // Rounded to the nearest position, so that the thumb lands where it was let go.
    return s.min + int((offset * (limit - s.min) + room / 2) / room);
}
