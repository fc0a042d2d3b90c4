// CRect: a RECT (right and bottom exclusive) with the helpers drawing and layout code uses.
#pragma once

#include "base/Types.h"
#include "gfx/Size.h"
#include "ui/Point.h"

#include <algorithm>

// Adds no fields to RECT, so a CRect can be passed wherever a RECT or a pointer to one is wanted.
// Construction does not put the corners in order: an inverted rectangle has a negative Width or
// Height until NormalizeRect.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle, and CopyRect inherits this.
    CRect(LPCRECT r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Division truncates toward zero: 0 to 5 centres on 2, -5 to 0 on -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty when it has no area (also when inverted).
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: 5, 5, 5, 5 is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top edges are inside, right and bottom outside, so rectangles side by side do not
    // both claim a point on the shared edge.
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *this = CRect(r); }
    BOOL EqualRect(LPCRECT r) const { return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom; }

    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Moves both opposite edges, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7
    // to 23.
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // Both set this rectangle and tell whether the result has area; an empty result is all zero.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        // The four values are computed before SetRect stores them, so a or b may be this
        // rectangle, as in operator&=. Neither may be null.
        SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        return TRUE;
    }
    BOOL UnionRect(LPCRECT a, LPCRECT b)
    {
        // Copies, since a or b may be this rectangle; null counts as empty. An empty side is
        // ignored instead of stretching the result to its corner.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) *this = rb;
        else if (rb.IsRectEmpty()) *this = ra;
        else SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right), std::max(ra.bottom, rb.bottom));
        if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        return TRUE;
    }

    friend bool operator==(const CRect& a, const CRect& b) { return a.EqualRect(&b); }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
};
