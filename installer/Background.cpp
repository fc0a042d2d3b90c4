/*
 * Reads a bitmap with 8 bits per pixel and a 256-entry palette from a resource or from memory, and
 * paints it unscaled. Load checks the sizes, unpacks the rows, turns them top-down and builds the
 * header and palette that PaintBackground passes on. A failed Load returns before it changes a
 * member, so an earlier picture stays.
 */
#include "Background.h"

#include "base/Resource.h"
#include "gfx/DC.h"
#include "gfx/GdiTypes.h"
#include "gfx/RunLength.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t* p)
{
    // The header fields lie at offsets such as 10 and 18, which are not multiples of 4, so the
    // bytes are copied rather than read through a cast pointer.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool Background::LoadBackground(const char* name)
{
    HRSRC found = ::FindResource(nullptr, name, "PlumBitmap");
    const void* data = found ? LockResource(::LoadResource(nullptr, found)) : nullptr;
    return data != nullptr && Load(static_cast<const uint8_t*>(data), SizeofResource(nullptr, found));
}

bool Background::Load(const uint8_t* data, std::size_t size)
{
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes.
    if (size < 54 + 1024)
        return false;
    const int32_t width = int32_t(U32(data + 18)), height = int32_t(U32(data + 22));
    const uint32_t offset = U32(data + 10), compression = U32(data + 30);
    // With offset at most size, the subtractions size - offset below cannot wrap round.
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide || offset > size)
        return false;
    // Rows are padded to a multiple of 4 bytes: width 10 gives a stride of 12.
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3), total = stride * std::size_t(height);
    std::vector<uint8_t> bottomUp(total);
    if (compression == 99) {
        if (!DecodeRunLength(data + offset, size - offset, bottomUp.data(), total, true))
            return false;
    } else {
        if (size - offset < total)
            return false;
        std::memcpy(bottomUp.data(), data + offset, total);
    }
    m_pixels.assign(total, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(m_pixels.data() + std::size_t(y) * stride, bottomUp.data() + std::size_t(height - 1 - y) * stride,
                    stride);
    m_info.assign(sizeof(BITMAPINFOHEADER) + 1024, 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // A negative height declares the rows top-down, matching the order they were just copied into.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    std::memcpy(m_info.data(), &header, sizeof header);
    std::memcpy(m_info.data() + sizeof header, data + 54, 1024);
    m_width = width;
    m_height = height;
    return true;
}

void Background::PaintBackground(CDC* dc, int x, int y) const
{
    if (dc == nullptr || m_width == 0)
        return;
    dc->SetDIBitsToDevice(x, y, DWORD(m_width), DWORD(m_height), 0, 0, 0, UINT(m_height), m_pixels.data(),
                          reinterpret_cast<const BITMAPINFO*>(m_info.data()), DIB_RGB_COLORS);
}
