// CPoint: a POINT with the constructors and comparisons handlers use.
#pragma once

#include "base/Types.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}

    // Mouse messages carry the point as two signed 16-bit halves.
    static CPoint FromLParam(LPARAM lp) { return CPoint(short(LOWORD(lp)), short(HIWORD(lp))); }

    void Offset(int dx, int dy) { x += dx; y += dy; }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
};
