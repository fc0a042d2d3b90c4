// CSchemeImage: a picture with alpha, placed by its two corners and scaled to
// the rectangle they give.
#pragma once

#include "schemes/SchemeDrawable.h"
#include "windows/AlphaImage.h"

#include <cstdint>
#include <memory>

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

    // The picture scaled to the size it was last placed at, or null. It is
    // kept until the item is placed at another size or given another
    // picture, so that repaints and new panes of one size scale only once.
    const AlphaImage* GetScaledCopy() const { return m_scaled.get(); }
    // The pixels that the scaled copies of one scheme's pictures may hold
    // together when drawn for a pane of that size; a picture beyond it is
    // scaled for each drawing and dropped again.
    static int64_t ScaledCopyBudget(int paneWidth, int paneHeight);

private:
    // Pixels in the scaled copies of the other pictures of the scheme.
    int64_t OthersKept() const;

    AlphaImage m_image;
    mutable std::unique_ptr<AlphaImage> m_scaled;
};
