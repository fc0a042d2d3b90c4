/*
 * Puts a Region behind a GDI object. The Create calls install fresh RegionData through SetData;
 * the other calls work on the region already held and, without one, return ERROR or FALSE or, in
 * SetRectRgn, do nothing.
 */
#include "gfx/Rgn.h"

#include <algorithm>

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    // SetRectRgn writes into the held region, so the data has to be installed first.
    SetData(std::make_shared<RegionData>());
    SetRectRgn(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    if (!rect)
        return FALSE;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    if (Region* r = GetRegion())
        // Inverted corners describe the same rectangle.
        *r = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

void CRgn::SetRectRgn(LPCRECT rect)
{
    if (rect)
        SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    Region* target = GetRegion();
    // The range test relies on the mode constants running consecutively from RGN_AND to RGN_COPY.
    if (!target || !a || !a->GetRegion() || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (mode == RGN_COPY) {
        *target = *a->GetRegion();
    } else {
        // b matters only on this path. Combine returns a new Region, so a or b may be this object
        // itself.
        if (!b || !b->GetRegion())
            return ERROR;
        *target = Region::Combine(*a->GetRegion(), *b->GetRegion(), mode);
    }
    return target->Complexity();
}

int CRgn::OffsetRgn(int dx, int dy)
{
    Region* r = GetRegion();
    if (!r)
        return ERROR;
    r->Offset(dx, dy);
    return r->Complexity();
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    const Region* r = GetRegion();
    return r && r->Contains(x, y);
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    const Region* r = GetRegion();
    return r && rect && r->Intersects(*rect);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    const Region* r = GetRegion();
    return r && other && other->GetRegion() && *r == *other->GetRegion();
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    const Region* r = GetRegion();
    if (!r || !rect)
        return ERROR;
    *rect = r->Bounds();
    // An empty region is no error: the box is all zero and the result NULLREGION.
    return r->Complexity();
}
