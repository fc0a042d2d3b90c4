// CBitmap: a 24-bit image object that a memory device context draws into and blits from.
#pragma once

#include "gfx/GdiObject.h"
#include "gfx/GdiTypes.h"
#include "gfx/Surface.h"

class CDC;

struct BitmapData : GdiObjectData {
    explicit BitmapData(Surface s) : GdiObjectData(GdiKind::Bitmap), surface(std::move(s)) {}
    int Describe(int size, LPVOID buffer) const override;

    Surface surface;
};

class CBitmap : public CGdiObject {
public:
    // A black image of that size, whatever the device context; FALSE for a size that is not
    // positive or too large.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Takes over a finished image (decoded resources, generated pictures).
    BOOL CreateFromSurface(Surface surface);

    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* bitmap) const;
    // The pixels, or null when no image is held.
    Surface* GetSurface() const;
};
