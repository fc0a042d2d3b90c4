/*
 * Draws smooth-edged shapes as a grid of 0 or 1 samples, kScale by kScale to a pixel, and blends
 * them onto an icon. Rect, Circle, Arc and Stroke turn their shape into points for Polygon, which
 * sets or clears samples, so the order of calls matters. Grown makes a widened copy, and Coverage
 * sums a pixel's samples to 0 to 255 for PaintOnto. Coordinates and radii are in pixels.
 */
#include "gfx/ShapeCanvas.h"

#include <algorithm>
#include <cmath>

ShapeCanvas::ShapeCanvas(int width, int height)
    : m_width(width), m_height(height), m_samples(std::size_t(width) * kScale * std::size_t(height) * kScale)
{
}

void ShapeCanvas::Polygon(const std::vector<Pt>& points, bool add)
{
    const int cols = m_width * kScale, rows = m_height * kScale;
    const std::size_t n = points.size();
    if (n < 3)
        return;
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int sy = 0; sy < rows; ++sy) {
        // Rows are tested at the centres of the samples, hence the half.
        const double y = (sy + 0.5) / kScale;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Pt& a = points[i];
            const Pt& b = points[(i + 1) % n];
            // A half-open test: a vertex on the scan line is not counted twice when the outline
            // passes through it. Horizontal edges are skipped too, so the division below never
            // meets zero.
            if ((a.y <= y) == (b.y <= y))
                continue;
            crossings.push_back(Crossing{a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), a.y < b.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        // Non-zero winding: inside between crossings while the running sum is not zero.
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].dir;
            if (winding == 0)
                continue;
            // The first sample whose centre is at or right of the crossing. The end uses the same
            // formula, so spans that meet at a crossing neither overlap nor leave a gap.
            const int first = std::max(0, int(std::ceil(crossings[i].x * kScale - 0.5)));
            const int last = std::min(cols, int(std::ceil(crossings[i + 1].x * kScale - 0.5)));
            for (int sx = first; sx < last; ++sx)
                m_samples[std::size_t(sy) * cols + sx] = add ? 1 : 0;
        }
    }
}

void ShapeCanvas::Rect(double left, double top, double right, double bottom, bool add)
{
    Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, add);
}

void ShapeCanvas::Circle(double cx, double cy, double radius, bool add)
{
    Arc(cx, cy, 0, radius, 0, 360, add);
}

void ShapeCanvas::Arc(double cx, double cy, double inner, double outer, double fromDegrees, double toDegrees, bool add)
{
    const double pi = std::acos(-1.0);
    // One step per 4 degrees, but at least 8: a full circle gets 90, a 20 degree arc 8.
    const int steps = std::max(8, int(std::fabs(toDegrees - fromDegrees) / 4));
    std::vector<Pt> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * pi / 180;
        points.push_back(Pt{cx + outer * std::cos(a), cy + outer * std::sin(a)});
    }
    // Walking the inner edge backwards gives it the opposite winding, which leaves the hole of a
    // full ring at a sum of zero.
    for (int i = steps; i >= 0 && inner > 0; --i) {
        const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * pi / 180;
        points.push_back(Pt{cx + inner * std::cos(a), cy + inner * std::sin(a)});
    }
    Polygon(points, add);
}

void ShapeCanvas::Stroke(Pt from, Pt to, double width, bool add)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return;
    // Half the width to each side along the normal. The ends are cut square at the two points; a
    // zero length has no direction and was turned away above.
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    Polygon({{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}}, add);
}

ShapeCanvas ShapeCanvas::Grown(double radius) const
{
    // A separate canvas is needed so that samples set by growing do not grow in their turn.
    ShapeCanvas out(m_width, m_height);
    const int cols = m_width * kScale, rows = m_height * kScale;
    const int r = int(std::lround(radius * kScale));
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r)
                disc.emplace_back(dx, dy);
    for (int sy = 0; sy < rows; ++sy)
        for (int sx = 0; sx < cols; ++sx) {
            if (!m_samples[std::size_t(sy) * cols + sx])
                continue;
            for (auto [dx, dy] : disc) {
                const int x = sx + dx, y = sy + dy;
                if (x >= 0 && y >= 0 && x < cols && y < rows)
                    out.m_samples[std::size_t(y) * cols + x] = 1;
            }
        }
    return out;
}

BYTE ShapeCanvas::Coverage(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const int cols = m_width * kScale;
    int count = 0;
    for (int sy = 0; sy < kScale; ++sy)
        for (int sx = 0; sx < kScale; ++sx)
            count += m_samples[std::size_t(y * kScale + sy) * cols + std::size_t(x * kScale + sx)];
    // Rounds to nearest: if a pixel had 16 samples, 8 set would give (2040 + 8) / 16 = 128.
    return BYTE((count * 255 + kScale * kScale / 2) / (kScale * kScale));
}

void ShapeCanvas::PaintOnto(IconImage& picture, COLORREF colour) const
{
    const int w = std::min(m_width, picture.colour.Width()), h = std::min(m_height, picture.colour.Height());
    const unsigned c[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned a = Coverage(x, y);
            // Skipping these also keeps total above zero for the division below.
            if (a == 0)
                continue;
            BYTE& mask = picture.mask[std::size_t(y) * picture.colour.Width() + x];
            BYTE* p = picture.colour.Row(y) + std::size_t(x) * 3;
            // With a = 128 over a mask of 255, below is 127 and total 255, a near-even mix. Over a
            // mask of 0, below is 0 and the new colour is taken whole.
            const unsigned below = mask * (255 - a) / 255;  // what still shows of the picture
            const unsigned total = a + below;
            for (int k = 0; k < 3; ++k)
                p[k] = BYTE((c[k] * a + p[k] * below + total / 2) / total);
            mask = BYTE(total);
        }
}
