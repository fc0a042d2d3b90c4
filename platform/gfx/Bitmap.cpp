/*
 * Backs bitmap objects with a Surface in shared data: both creators end in SetData, and the
 * queries read that data or give 0 or null when there is none.
 */
#include "gfx/Bitmap.h"

#include <cstring>
#include <stdexcept>

int BitmapData::Describe(int size, LPVOID buffer) const
{
    if (size < int(sizeof(BITMAP)) || !buffer)
        return 0;
    // bmType and bmBits stay zero, so the description carries no pixel pointer.
    BITMAP bm{};
    bm.bmWidth = surface.Width();
    bm.bmHeight = surface.Height();
    bm.bmWidthBytes = LONG(surface.Stride());
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 24;
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // The Surface is built before SetData runs, so a size refused with std::length_error leaves
    // the image held so far in place.
    try {
        return CreateFromSurface(Surface(width, height));
    } catch (const std::length_error&) {
        return FALSE;
    }
}

BOOL CBitmap::CreateFromSurface(Surface surface)
{
    SetData(std::make_shared<BitmapData>(std::move(surface)));
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return m_data ? m_data->Describe(sizeof *bitmap, bitmap) : 0; }

Surface* CBitmap::GetSurface() const
{
    return m_data ? &static_cast<BitmapData*>(m_data.get())->surface : nullptr;
}
