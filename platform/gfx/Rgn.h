// CRgn: a region object for clipping and hit testing.
#pragma once

#include "gfx/GdiObject.h"
#include "gfx/Region.h"

struct RegionData : GdiObjectData {
    RegionData() : GdiObjectData(GdiKind::Region) {}
    Region region;
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);

    // Sets this region to a combined with b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY; b is
    // not used for a copy). The result's complexity, or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    BOOL EqualRgn(const CRgn* other) const;
    // The bounding box and the complexity (ERROR without a region).
    int GetRgnBox(LPRECT rect) const;

    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    // The region, or null when none is held.
    Region* GetRegion() const { return m_data ? &static_cast<RegionData*>(m_data.get())->region : nullptr; }
};
