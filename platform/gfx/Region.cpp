/*
 * Implements region algebra and queries over sorted bands. Combine cuts the plane at the band
 * edges of both inputs, combines the spans of each slice with CombineSpans, and hands the slices
 * in order to Append, which drops empty ones and merges equal neighbours. That gives one form per
 * set of pixels, which operator== and Complexity rely on. The queries depend on the same order:
 * BandAt finds a band by binary search, and Covers walks the bands downwards.
 */
#include "gfx/Region.h"

#include "gfx/GdiConstants.h"

#include <algorithm>

namespace {

// Combines two sorted lists of disjoint spans with a boolean operation on "inside a", "inside b".
template <typename Span, typename Op>
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Op inside)
{
    // Membership can change only at an edge, so testing the left end of each interval settles the
    // whole of it. With a = 0..10, b = 5..15 and AND, the edges are 0, 5, 10, 15 and only 5..10 is
    // kept.
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (const Span& s : a) { xs.push_back(s.left); xs.push_back(s.right); }
    for (const Span& s : b) { xs.push_back(s.left); xs.push_back(s.right); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    auto covers = [](const std::vector<Span>& spans, int x) {
        // Finds the first span that ends after x; as spans are sorted and disjoint, no other can
        // hold x.
        auto it = std::upper_bound(spans.begin(), spans.end(), x, [](int v, const Span& s) { return v < s.right; });
        return it != spans.end() && it->left <= x;
    };
    std::vector<Span> out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!inside(covers(a, xs[i]), covers(b, xs[i])))
            continue;
        // Intervals that touch are joined, so OR of 0..10 and 5..15 leaves the single span 0..15.
        if (!out.empty() && out.back().right == xs[i])
            out.back().right = xs[i + 1];
        else
            out.push_back(Span{xs[i], xs[i + 1]});
    }
    return out;
}

} // namespace

Region::Region(const RECT& rect)
{
    // An empty or inverted rectangle gives an empty region, so no band without area is stored.
    if (rect.left < rect.right && rect.top < rect.bottom)
        m_bands.push_back(Band{rect.top, rect.bottom, {Span{rect.left, rect.right}}});
}

RECT Region::Bounds() const
{
    if (m_bands.empty())
        return RECT{0, 0, 0, 0};
    RECT r{m_bands.front().spans.front().left, m_bands.front().top, m_bands.front().spans.back().right, m_bands.back().bottom};
    for (const Band& b : m_bands) {
        // A band's first and last spans hold its extremes, but bands differ in width, so each one
        // is looked at. Top and bottom follow from the band order.
        r.left = std::min<LONG>(r.left, b.spans.front().left);
        r.right = std::max<LONG>(r.right, b.spans.back().right);
    }
    return r;
}

const Region::Band* Region::BandAt(int y) const
{
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    return it != m_bands.end() && it->top <= y ? &*it : nullptr;
}

bool Region::Contains(int x, int y) const
{
    const Band* band = BandAt(y);
    if (!band)
        return false;
    for (const Span& s : band->spans)
        if (x >= s.left && x < s.right)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const
{
    for (const Band& b : m_bands) {
        if (b.bottom <= rect.top || b.top >= rect.bottom)
            continue;
        for (const Span& s : b.spans)
            if (s.left < rect.right && s.right > rect.left)
                return true;
    }
    return false;
}

bool Region::Covers(const RECT& rect) const
{
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return true;
    // y is the first row not yet shown to be covered; a gap before the next band ends the walk.
    // One span must hold the full width, since touching spans are merged when regions are built.
    int y = rect.top;
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    for (; it != m_bands.end() && y < rect.bottom; ++it) {
        if (it->top > y)
            return false;
        const bool spanned = std::any_of(it->spans.begin(), it->spans.end(),
                                         [&](const Span& s) { return s.left <= rect.left && s.right >= rect.right; });
        if (!spanned)
            return false;
        y = it->bottom;
    }
    return y >= rect.bottom;
}

std::vector<RECT> Region::Rects() const
{
    std::vector<RECT> out;
    for (const Band& b : m_bands)
        for (const Span& s : b.spans)
            out.push_back(RECT{s.left, b.top, s.right, b.bottom});
    return out;
}

int Region::Complexity() const
{
    if (m_bands.empty())
        return NULLREGION;
    return m_bands.size() == 1 && m_bands.front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int dx, int dy)
{
    // Shifting everything equally keeps the order and the gaps, so nothing has to be merged again.
    for (Band& b : m_bands) {
        b.top += dy;
        b.bottom += dy;
        for (Span& s : b.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

// Expects slices from top to bottom: the bands stay sorted only if each top is no smaller than the
// last bottom.
void Region::Append(int top, int bottom, std::vector<Span>&& spans)
{
    if (spans.empty() || top >= bottom)
        return;
    // Bands with the same spans that touch merge, so equal regions have equal bands.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY)
        return a;
    auto inside = [mode](bool inA, bool inB) {
        switch (mode) {
        case RGN_AND: return inA && inB;
        case RGN_OR: return inA || inB;
        case RGN_XOR: return inA != inB;
        case RGN_DIFF: return inA && !inB;
        default: return false;
        }
    };
    // No band edge falls between two neighbouring values, so what BandAt finds at a slice's top
    // row holds for all its rows.
    std::vector<int> ys;
    for (const Band& band : a.m_bands) { ys.push_back(band.top); ys.push_back(band.bottom); }
    for (const Band& band : b.m_bands) { ys.push_back(band.top); ys.push_back(band.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const std::vector<Span> none;
    Region out;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const Band* ba = a.BandAt(ys[i]);
        const Band* bb = b.BandAt(ys[i]);
        out.Append(ys[i], ys[i + 1], CombineSpans(ba ? ba->spans : none, bb ? bb->spans : none, inside));
    }
    return out;
}

bool operator==(const Region& a, const Region& b)
{
    if (a.m_bands.size() != b.m_bands.size())
        return false;
    for (std::size_t i = 0; i < a.m_bands.size(); ++i) {
        const auto& x = a.m_bands[i];
        const auto& y = b.m_bands[i];
        if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans)
            return false;
    }
    return true;
}
