// CPen: line colour, width and style (solid, dashed, dotted, none).
#pragma once

#include "gfx/GdiConstants.h"
#include "gfx/GdiObject.h"

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor;
};

struct PenData : GdiObjectData {
    // Widths below 1 are raised to 1, so a request for 0 or -3 is stored and reported as 1.
    PenData(int style, int width, COLORREF colour)
        : GdiObjectData(GdiKind::Pen), style(style), width(width < 1 ? 1 : width), colour(colour) {}
    int Describe(int size, LPVOID buffer) const override;

    // The fields are const, so changing a pen means making a new PenData through CreatePen.
    const int style;
    const int width;
    const COLORREF colour;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    int GetLogPen(LOGPEN* pen) const;
};
