// CSchemeFadebox: a rectangle blended with one colour at an opacity in 256ths.
#pragma once

#include "schemes/SchemeDrawable.h"

class CSchemeFadebox : public CSchemeDrawable {
public:
    // From a "FADEBOX" entry; throws "Scheme file corrupt".
    CSchemeFadebox(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeFadebox(const CSchemeFadebox& item, CScheme* scheme);
    // White at 32/256 over the top-left 100/256 of the pane.
    CSchemeFadebox(const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;
    void Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height, int xOffset,
              int yOffset) const override;

    COLORREF GetColour() const { return m_colour; }
    void SetColour(COLORREF colour) { m_colour = colour; }
    int GetOpacity() const { return m_opacity; }
    // 0 (invisible) to 256 (solid).
    void SetOpacity(int opacity);

private:
    COLORREF m_colour = 0xFFFFFF;
    int m_opacity = 32;
};
