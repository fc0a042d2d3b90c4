// Fills, lines, rectangles, ellipses and pixels.
#include "gfx/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Draws solid fills, inversions, lines, frames, ellipses and single pixels on a context's surface.
// The public calls take the context's own co-ordinates, convert them with ToSurface and turn
// colours into paintable ones with Resolve. Areas then go to FillSurface or InvertSurface, which
// apply the clip rectangles, while single pixels are tested with Visible. Pen, brush and current
// position come from m_state, and LineTo both reads and moves that position.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Also true for the inside-out rectangle Intersect returns when its inputs do not meet: columns 0
// to 10 and 20 to 30 give left 20, right 10.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

} // namespace

// Expects surface co-ordinates and a colour that has already been through Resolve; callers must do
// both. Without a surface it does nothing.
void CDC::FillSurface(const RECT& r, COLORREF colour)
{
    if (!m_target)
        return;
    for (const RECT& clip : ClipRects()) {
        const RECT part = Intersect(r, clip);
        if (!Empty(part))
            m_target->Fill(part, colour);
    }
}

// Inverting the same area again restores it, as long as the clip is unchanged. Clip rectangles
// must not overlap, or shared pixels would be flipped twice.
void CDC::InvertSurface(const RECT& r)
{
    if (!m_target)
        return;
    for (const RECT& clip : ClipRects()) {
        const RECT part = Intersect(r, clip);
        for (int y = part.top; y < part.bottom; ++y) {
            BYTE* p = m_target->At(part.left, y);
            for (int x = part.left; x < part.right; ++x, p += 3) {
                p[0] = BYTE(~p[0]);
                p[1] = BYTE(~p[1]);
                p[2] = BYTE(~p[2]);
            }
        }
    }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    if (!rect)
        return;
    // A lasting side effect: the background colour changes even if nothing visible is painted. It
    // is stored as given, and Resolve is applied just for the fill.
    SetBkColor(colour);
    FillSurface(ToSurface(*rect), Resolve(colour));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT r{x, y, Saturate((long long)x + cx), Saturate((long long)y + cy)};
    FillSolidRect(&r, colour);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush || !brush->Data())
        return;
    const auto& b = static_cast<const BrushData&>(*brush->Data());
    // A null brush paints nothing, so the old pixels remain.
    if (b.style != BS_NULL)
        FillSurface(ToSurface(*rect), Resolve(b.colour));
}

void CDC::FillRect(LPCRECT rect, HBRUSH brush)
{
    auto data = GdiObjectData::Lookup(brush);
    // A handle may name another kind of object, so the kind is tested before the cast to BrushData
    // below.
    if (!rect || !data || data->kind != GdiKind::Brush)
        return;
    const auto& b = static_cast<const BrushData&>(*data);
    if (b.style != BS_NULL)
        FillSurface(ToSurface(*rect), Resolve(b.colour));
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    // An empty or inverted rectangle is refused, because the strips below would otherwise fall
    // outside it.
    if (!rect || !brush || !brush->Data() || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Four strips one unit thick, inside the rectangle since right and bottom are exclusive. The
    // corners are painted twice, which does no harm with a solid colour.
    const RECT sides[4] = {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t, l + 1, b}, {r - 1, t, r, b}};
    for (const RECT& side : sides)
        FillRect(&side, brush);
}

void CDC::InvertRect(LPCRECT rect)
{
    if (rect)
        InvertSurface(ToSurface(*rect));
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // Four solid fills: like them, this leaves the last colour as the background colour.
    x = Saturate(x);
    // Each value is limited before sums such as x + cx - 1 are formed from it.
    y = Saturate(y);
    cx = Saturate(cx);
    cy = Saturate(cy);
    // The two lighter strips stop one short, so the top right and bottom left corners belong to
    // bottomRight. For a 10 by 10 box at 0, 0 the top strip covers columns 0 to 8 and the right
    // one takes column 9.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    if (!rect || !m_target)
        return;
    const RECT s = ToSurface(*rect);
    if (s.right <= s.left || s.bottom <= s.top)
        return;
    // Every other pixel along the outline, by position, so a second call restores it.
    auto invert = [this](int x, int y) {
        // Testing the sum of the surface co-ordinates gives a pattern that is independent of where
        // the rectangle starts. The test against zero also holds for negative sums.
        if ((x + y) % 2 == 0 && Visible(x, y)) {
            BYTE* p = m_target->At(x, y);
            p[0] = BYTE(~p[0]);
            p[1] = BYTE(~p[1]);
            p[2] = BYTE(~p[2]);
        }
    };
    for (int x = s.left; x < s.right; ++x) {
        invert(x, s.top);
        // With a height of one, top and bottom are the same row; inverting it twice would erase
        // the outline. The column loop below has the same guard.
        if (s.bottom - 1 > s.top)
            invert(x, s.bottom - 1);
    }
    // Starts and ends one row in, since the corners were already handled by the rows above.
    for (int y = s.top + 1; y < s.bottom - 1; ++y) {
        invert(s.left, y);
        if (s.right - 1 > s.left)
            invert(s.right - 1, y);
    }
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    RECT r{x, y, Saturate((long long)x + width), Saturate((long long)y + height)};
    // Negative sizes extend to the left or upwards: x = 10 with width -4 covers columns 6 to 9.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    const RECT s = ToSurface(r);
    const auto& brush = static_cast<const BrushData&>(*m_state.brush);
    switch (rop) {
    case PATCOPY:
        if (brush.style != BS_NULL)
            FillSurface(s, Resolve(brush.colour));
        return TRUE;
    case BLACKNESS: FillSurface(s, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: FillSurface(s, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: InvertSurface(s); return TRUE;
    case PATINVERT: {
        if (brush.style == BS_NULL)
            return TRUE;
        const COLORREF c = Resolve(brush.colour);
        for (const RECT& clip : ClipRects()) {
            const RECT part = Intersect(s, clip);
            for (int py = part.top; py < part.bottom; ++py) {
                BYTE* p = m_target->At(part.left, py);
                for (int px = part.left; px < part.right; ++px, p += 3) {
                    // Exclusive or with the brush colour, so a second identical call restores the
                    // pixels.
                    p[0] ^= GetRValue(c);
                    p[1] ^= GetGValue(c);
                    p[2] ^= GetBValue(c);
                }
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

// Returns the old position, so a caller can put it back later.
CPoint CDC::MoveTo(int x, int y) { return CPoint(std::exchange(m_state.position, POINT{x, y})); }

// One step of a line: a pixel for a thin pen, a square centred on it for a wide one. step counts
// the pixels of the line, for dashes and dots.
void CDC::PlotPen(int sx, int sy, const PenData& pen, int step)
{
    if (pen.style == PS_DOT && step % 2 != 0)
        return;
    // A dash pattern repeats every 24 steps: steps 0 to 17 are drawn and 18 to 23 left out.
    if (pen.style == PS_DASH && step % 24 >= 18)
        return;
    const COLORREF colour = Resolve(pen.colour);
    // Dotted and dashed pens are one pixel thick whatever their width says.
    if (pen.width <= 1 || pen.style == PS_DOT || pen.style == PS_DASH) {
        if (Visible(sx, sy))
            m_target->SetPixel(sx, sy, colour);
        return;
    }
    // An even width cannot be centred, so the extra pixel goes right and down: width 4 covers sx -
    // 1 to sx + 2.
    const int before = (pen.width - 1) / 2;
    FillSurface(RECT{sx - before, sy - before, sx - before + pen.width, sy - before + pen.width}, colour);
}

BOOL CDC::LineTo(int x, int y)
{
    const POINT from = ToSurface(m_state.position.x, m_state.position.y);
    const POINT to = ToSurface(x, y);
    // Moved before any early return, so the position advances even with a null pen or no surface.
    // The old position has to be read first.
    m_state.position = POINT{x, y};
    const auto& pen = static_cast<const PenData&>(*m_state.pen);
    if (!m_target || pen.style == PS_NULL)
        return TRUE;
    // Only the part near the surface is walked, so a line with far-away ends costs nothing.
    const double margin = pen.width + 1;
    const double x0 = from.x, y0 = from.y, ddx = double(to.x) - from.x, ddy = double(to.y) - from.y;
    double t0 = 0, t1 = 1;
    // Liang-Barsky clipping: t runs from 0 at the start to 1 at the end, and each pair p, q
    // describes one edge of the surface, widened by margin so that a wide pen still shows when its
    // centre is just outside.
    const double p[4] = {-ddx, ddx, -ddy, ddy};
    const double q[4] = {x0 + margin, m_target->Width() + margin - x0, y0 + margin, m_target->Height() + margin - y0};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge: it is either wholly outside or not limited by it.
        // Skipping it also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return TRUE;
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p means the line enters across this edge, positive that it leaves. A horizontal
        // line from x = -100 to 100 on a surface 100 wide with a pen of width 1 enters at t = 98 /
        // 200 = 0.49, so the walk starts at x = -2.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return TRUE;
    const long ax = std::lround(x0 + t0 * ddx), ay = std::lround(y0 + t0 * ddy);
    const long bx = std::lround(x0 + t1 * ddx), by = std::lround(y0 + t1 * ddy);
    const bool lastPixel = t1 < 1;  // the real end lies beyond: this end point is drawn
    // Counts the pixels skipped by clipping, so dashes keep their place when part of the line is
    // cut off: 98 in the example above.
    int step = int(std::lround(t0 * std::max(std::fabs(ddx), std::fabs(ddy))));

    // Bresenham, without the end point.
    const long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
    const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
    long err = dx + dy;
    long px = ax, py = ay;
    for (;; ++step) {
        // The end is left for the next line to draw, so joined lines do not plot it twice. A line
        // of zero length therefore draws nothing.
        if (px == bx && py == by) {
            if (lastPixel)
                PlotPen(int(px), int(py), pen, step);
            break;
        }
        PlotPen(int(px), int(py), pen, step);
        // Both tests must use the value from before err changes. From 0, 0 to 3, 1 the pixels
        // plotted are (0, 0), (1, 0) and (2, 1).
        const long e2 = 2 * err;
        if (e2 >= dy) { err += dy; px += stepX; }
        if (e2 <= dx) { err += dx; py += stepY; }
    }
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const auto& pen = static_cast<const PenData&>(*m_state.pen);
    const auto& brush = static_cast<const BrushData&>(*m_state.brush);
    const RECT s = ToSurface(RECT{left, top, right, bottom});
    if (pen.style == PS_NULL) {
        // Without an outline the filled area is one pixel smaller on the right and bottom.
        if (brush.style != BS_NULL)
            FillSurface(RECT{s.left, s.top, s.right - 1, s.bottom - 1}, Resolve(brush.colour));
        return TRUE;
    }
    // The outline is at most half the shorter side, but at least one pixel: a 10 by 6 rectangle
    // with a pen of width 5 gets an outline of 3.
    const int w = std::min<int>(pen.width, std::max<int>(1, std::min(s.right - s.left, s.bottom - s.top) / 2));
    if (brush.style != BS_NULL)
        FillSurface(RECT{s.left + w, s.top + w, s.right - w, s.bottom - w}, Resolve(brush.colour));
    if (pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) {
        const COLORREF c = Resolve(pen.colour);
        FillSurface(RECT{s.left, s.top, s.right, s.top + w}, c);
        FillSurface(RECT{s.left, s.bottom - w, s.right, s.bottom}, c);
        // The side strips leave out the rows already covered by the top and bottom strips.
        FillSurface(RECT{s.left, s.top + w, s.left + w, s.bottom - w}, c);
        FillSurface(RECT{s.right - w, s.top + w, s.right, s.bottom - w}, c);
    } else {
        // Other pen styles are drawn with LineTo, which moves the current position, so that is
        // saved and restored. The corners stay in the context's own co-ordinates because LineTo
        // converts them itself, and since it omits its end point, each corner is left to the edge
        // that starts there.
        const POINT saved = m_state.position;
        const POINT corners[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        MoveTo(corners[0].x, corners[0].y);
        for (int i = 1; i < 5; ++i)
            LineTo(corners[i].x, corners[i].y);
        m_state.position = saved;
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const RECT s = ToSurface(RECT{left, top, right, bottom});
    const int width = s.right - s.left, height = s.bottom - s.top;
    if (width <= 0 || height <= 0 || !m_target)
        return TRUE;
    const auto& pen = static_cast<const PenData&>(*m_state.pen);
    const auto& brush = static_cast<const BrushData&>(*m_state.brush);
    // Zero means no outline, and the brush then reaches the outer edge.
    const int w = pen.style == PS_NULL ? 0 : pen.width;
    const double cx = s.left + width / 2.0, cy = s.top + height / 2.0;
    // Half the horizontal extent of an ellipse with radii rx, ry on the row whose centre is at y.
    auto halfSpan = [&](double rx, double ry, double y) {
        // Minus one tells the caller that the row misses the ellipse. The inner radii drop to zero
        // or below when the pen is as thick as the radius.
        if (rx <= 0 || ry <= 0)
            return -1.0;
        const double t = (y - cy) / ry;
        return t * t >= 1 ? -1.0 : rx * std::sqrt(1 - t * t);
    };
    // Limiting the rows to the surface bounds the work for a huge ellipse; columns are clipped in
    // FillSurface.
    const int firstRow = std::max<int>(s.top, 0), lastRow = std::min<int>(s.bottom, m_target->Height());
    for (int y = firstRow; y < lastRow; ++y) {
        // Measured at the pixel's centre, hence 0.5. For a 10 by 10 circle at 0, 0 the first row
        // has a half span of about 2.18 around 5, so columns 3 to 6 are painted.
        const double outer = halfSpan(width / 2.0, height / 2.0, y + 0.5);
        if (outer < 0)
            continue;
        const int ol = int(std::lround(cx - outer)), orr = int(std::lround(cx + outer));
        const double inner = halfSpan(width / 2.0 - w, height / 2.0 - w, y + 0.5);
        // The row crosses the outline above or below the interior, so the pen paints its whole
        // span.
        if (inner < 0) {
            if (w)
                FillSurface(RECT{ol, y, orr, y + 1}, Resolve(pen.colour));
            else if (brush.style != BS_NULL)
                FillSurface(RECT{ol, y, orr, y + 1}, Resolve(brush.colour));
            continue;
        }
        const int il = int(std::lround(cx - inner)), ir = int(std::lround(cx + inner));
        if (brush.style != BS_NULL)
            FillSurface(RECT{il, y, ir, y + 1}, Resolve(brush.colour));
        if (w) {
            // On rows through the interior the outline is two pieces, left and right of the brush
            // span; they meet it exactly because il and ir are shared.
            FillSurface(RECT{ol, y, il, y + 1}, Resolve(pen.colour));
            FillSurface(RECT{ir, y, orr, y + 1}, Resolve(pen.colour));
        }
    }
    return TRUE;
}

// Returns the resolved colour, which may differ from the one passed in, or CLR_INVALID when the
// pixel is clipped or there is no surface.
COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    const POINT s = ToSurface(x, y);
    if (!m_target || !Visible(s.x, s.y))
        return CLR_INVALID;
    m_target->SetPixel(s.x, s.y, Resolve(colour));
    return Resolve(colour);
}

// Reading obeys the same visibility test as writing, so a clipped pixel gives CLR_INVALID and not
// its stored colour.
COLORREF CDC::GetPixel(int x, int y) const
{
    const POINT s = ToSurface(x, y);
    if (!m_target || !Visible(s.x, s.y))
        return CLR_INVALID;
    return m_target->GetPixel(s.x, s.y);
}
