// CSchemeImage: a picture with alpha, placed by its two corners and scaled to
// the rectangle they give.
#pragma once

#include "schemes/SchemeDrawable.h"
#include "windows/AlphaImage.h"

class CSchemeImage : public CSchemeDrawable {
public:
    // From an "IMAGE" (or "TEXT") entry; throws "Scheme file corrupt".
    CSchemeImage(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeImage(const CSchemeImage& item, CScheme* scheme);
    // One opaque black pixel.
    CSchemeImage(const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;
    void Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height, int xOffset,
              int yOffset) const override;

    const AlphaImage& GetImage() const { return m_image; }
    int GetWidth() const { return m_image.GetWidth(); }
    int GetHeight() const { return m_image.GetHeight(); }
    // An item of fixed size (both corners follow the window alike) keeps the
    // new picture's size.
    void SetImage(const AlphaImage& image);

private:
    AlphaImage m_image;
};
