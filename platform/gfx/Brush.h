// CBrush: the fill of rectangles and shapes: a solid colour, or nothing (the hollow brush).
#pragma once

#include "gfx/GdiConstants.h"
#include "gfx/GdiObject.h"

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;
};

struct BrushData : GdiObjectData {
    BrushData(UINT style, COLORREF colour) : GdiObjectData(GdiKind::Brush), style(style), colour(colour) {}
    int Describe(int size, LPVOID buffer) const override;

    const UINT style;
    const COLORREF colour;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    int GetLogBrush(LOGBRUSH* brush) const;
};
