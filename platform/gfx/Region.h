// Region: a set of pixels made of rectangles, kept as horizontal bands of sorted, disjoint spans.
// Clip regions, update regions and hit-test regions use it.
#pragma once

#include "base/Types.h"
#include "gfx/GdiConstants.h"

#include <vector>

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return m_bands.empty(); }
    // The smallest rectangle that holds the region; all zero when empty.
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    // True when any pixel of the rectangle is in the region.
    bool Intersects(const RECT& rect) const;
    // True when every pixel of the rectangle is in the region (an empty rectangle is).
    bool Covers(const RECT& rect) const;
    // The region as disjoint rectangles, top to bottom, left to right.
    std::vector<RECT> Rects() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

    void Offset(int dx, int dy);

    // Set operations; Combine takes RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY.
    static Region Combine(const Region& a, const Region& b, int mode);
    Region& operator&=(const Region& other) { return *this = Combine(*this, other, RGN_AND); }
    Region& operator|=(const Region& other) { return *this = Combine(*this, other, RGN_OR); }
    Region& operator-=(const Region& other) { return *this = Combine(*this, other, RGN_DIFF); }

    friend bool operator==(const Region& a, const Region& b);
    friend bool operator!=(const Region& a, const Region& b) { return !(a == b); }

private:
    struct Span {
        int left, right;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top, bottom;
        std::vector<Span> spans;
    };

    const Band* BandAt(int y) const;
    void Append(int top, int bottom, std::vector<Span>&& spans);

    std::vector<Band> m_bands;  // sorted, non-overlapping, none empty
};
