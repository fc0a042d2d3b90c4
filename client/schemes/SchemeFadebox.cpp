/*
 * Tints a rectangle of an image towards one colour. The loading constructor and Write must keep
 * the same field order: two placements, the opacity, then the colour. Loading and the setter both
 * go through SetOpacity, which keeps the opacity from 0 to 256, and the blend in Draw relies on
 * that range.
 */
#include "schemes/SchemeFadebox.h"

#include "gfx/Rect.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "windows/RgbImage.h"

#include <algorithm>

CSchemeFadebox::CSchemeFadebox(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeDrawable(name, scheme)
{
    SchemeEntryReader in(data, length);
    m_topLeft = in.Placement();
    m_bottomRight = in.Placement();
    SetOpacity(in.Int());
    // The top byte is dropped, leaving a plain 0x00BBGGRR value.
    m_colour = in.U32() & 0xFFFFFF;
}

CSchemeFadebox::CSchemeFadebox(const CSchemeFadebox& item, CScheme* scheme)
    : CSchemeDrawable(item.m_name, scheme), m_colour(item.m_colour), m_opacity(item.m_opacity)
{
    m_topLeft = item.m_topLeft;
    m_bottomRight = item.m_bottomRight;
}

CSchemeFadebox::CSchemeFadebox(const CString& name, CScheme* scheme) : CSchemeDrawable(name, scheme)
{
    m_bottomRight = CSchemePlacement(0, 100, 0, 0, 0, 100);
}

void CSchemeFadebox::SetOpacity(int opacity)
{
    m_opacity = std::clamp(opacity, 0, 256);
}

void CSchemeFadebox::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.Placement(m_topLeft);
    out.Placement(m_bottomRight);
    out.Int(m_opacity);
    out.U32(m_colour);
    out.WriteTo(file, m_name, "FADEBOX");
}

CSchemeItem* CSchemeFadebox::Copy(CScheme* scheme) const
{
    return new CSchemeFadebox(*this, scheme);
}

void CSchemeFadebox::Draw(RgbImage& target, const CSchemeHotspot*, BOOL, int width, int height, int xOffset,
                          int yOffset) const
{
    const RECT r = GetRect(width, height, xOffset, yOffset);
    const CRect image(0, 0, target.GetWidth(), target.GetHeight());
    CRect box;
    // Clipping to the image keeps the pixel writes inside its bits; a box wholly outside draws
    // nothing.
    if (!box.IntersectRect(&r, image))
        return;
    // The two weights add up to 256, so the shift by 8 brings the sum back to at most 255. At
    // opacity 32, white over black gives (255 * 32 + 224 * 0) >> 8 = 31.
    const int a = m_opacity, keep = 256 - m_opacity;
    // Blue, green, red: the byte order of the image.
    const int colour[3] = {int(GetBValue(m_colour)), int(GetGValue(m_colour)), int(GetRValue(m_colour))};
    for (int y = box.top; y < box.bottom; ++y) {
        BYTE* p = target.GetBits() + y * target.GetStride() + box.left * 3;
        for (int x = box.left; x < box.right; ++x, p += 3) {
            for (int c = 0; c < 3; ++c)
                p[c] = BYTE((colour[c] * a + keep * p[c]) >> 8);
        }
    }
}
