/*
 * Keeps a 24-bit picture in memory and copies, fills, inverts or shows areas of it. Text can wait
 * for an image in GlyphBatch, so Draw, Blit and Invert have it flushed before they read or change
 * pixels, and the destructor drops what is left. Blit and Fill cut their areas with
 * BlitArea::Clip, while GetPixel checks nothing. A pixel's address is y * stride + x * 3
 * throughout.
 */
#include "windows/RgbImage.h"

#include "gfx/DC.h"
#include "windows/BlitArea.h"
#include "windows/GlyphBatch.h"

#include <algorithm>
#include <cstring>

// The stride uses the clamped m_width, which works because m_width is declared, and so
// initialised, before m_stride. Five pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
RgbImage::RgbImage(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride((m_width * 3 + 3) & ~3)
{
    m_pixels.assign(std::size_t(m_stride) * std::size_t(m_height), 0);
    std::memset(&m_header, 0, sizeof m_header);
    m_header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    m_header.bmiHeader.biWidth = m_width;
    // A negative height tells GDI that the first row in memory is the top one.
    m_header.bmiHeader.biHeight = -m_height;
    m_header.bmiHeader.biPlanes = 1;
    m_header.bmiHeader.biBitCount = 24;
    m_header.bmiHeader.biCompression = BI_RGB;
}

RgbImage::~RgbImage()
{
    // Text still waiting to be drawn into this image has nowhere to go.
    GlyphBatch::ForgetImage(this);
}

COLORREF RgbImage::GetPixel(int x, int y) const
{
    const BYTE* p = m_pixels.data() + std::size_t(y) * m_stride + std::size_t(x) * 3;
    return RGB(p[2], p[1], p[0]);
}

void RgbImage::Draw(CDC* dc, int x, int y, int sx, int sy, int width, int height)
{
    GlyphBatch::FlushImage(this);
    if (dc == nullptr || m_width == 0 || m_height == 0)
        return;
    dc->SetDIBitsToDevice(x, y, DWORD(std::max(width, 0)), DWORD(std::max(height, 0)), sx, sy, 0, UINT(m_height),
                          m_pixels.data(), &m_header, DIB_RGB_COLORS);
}

void RgbImage::Blit(RgbImage& destination, int x, int y, int sx, int sy, int width, int height)
{
    GlyphBatch::FlushImage(this);
    const BlitArea a =
        BlitArea::Clip(destination.m_width, destination.m_height, m_width, m_height, x, y, sx, sy, width, height);
    if (a.IsEmpty())
        return;
    for (int row = 0; row < a.height; ++row) {
        const BYTE* from = m_pixels.data() + std::size_t(a.sy + row) * m_stride + std::size_t(a.sx) * 3;
        BYTE* to = destination.m_pixels.data() + std::size_t(a.y + row) * destination.m_stride + std::size_t(a.x) * 3;
        std::memmove(to, from, std::size_t(a.width) * 3);
    }
}

void RgbImage::Fill(int x, int y, int width, int height, COLORREF colour)
{
    // The same corner serves as source and destination, so the cut depends on this image alone.
    const BlitArea a = BlitArea::Clip(m_width, m_height, m_width, m_height, x, y, x, y, width, height);
    if (a.IsEmpty())
        return;
    const BYTE blue = GetBValue(colour), green = GetGValue(colour), red = GetRValue(colour);
    BYTE* const first = m_pixels.data() + std::size_t(a.y) * m_stride + std::size_t(a.x) * 3;
    BYTE* p = first;
    for (int i = 0; i < a.width; ++i, p += 3) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
    // Rows after the first are copies of it: pane backgrounds are filled whole.
    for (int row = 1; row < a.height; ++row)
        std::memcpy(first + std::size_t(row) * m_stride, first, std::size_t(a.width) * 3);
}

void RgbImage::Invert()
{
    // Waiting text must be in the pixels first, or it would land afterwards in uninverted colours.
    GlyphBatch::FlushImage(this);
    for (BYTE& b : m_pixels)
        b = BYTE(255 - b);
}

bool RgbImage::IsOutside(int x, int y, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return true;
    // The sums are made in 64 bits and capped: x = 2147483000 plus a width of 1000 would overflow
    // an int.
    return IsClippedOut(x, y, int(std::min<long long>((long long)x + width, 0x7FFFFFFF)),
                        int(std::min<long long>((long long)y + height, 0x7FFFFFFF)));
}

bool RgbImage::IsClippedOut(int x1, int y1, int x2, int y2) const
{
    return !(x1 < m_width && y1 < m_height && x2 > 0 && y2 > 0);
}
