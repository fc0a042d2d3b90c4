/*
 * Keeps a byte of coverage per pixel and uses it either as plain data, copied row by row in Blit,
 * or as a blending weight in DrawColoured. Both first let BlitArea cut the request to source and
 * destination, then address rows from the cut area.
 */
#include "windows/MaskImage.h"

#include "windows/BlitArea.h"
#include "windows/RgbImage.h"

#include <algorithm>
#include <cstring>

namespace {

// A real colour has a zero top byte, so this value with all bits set cannot clash with one.
constexpr COLORREF kNone = COLORREF(-1);

// Channels in pixel order: blue, green, red.
void Channels(COLORREF c, int out[3])
{
    out[0] = GetBValue(c);
    out[1] = GetGValue(c);
    out[2] = GetRValue(c);
}

}  // namespace

MaskImage::MaskImage(int width, int height) : m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    // Widening before the multiplication keeps the product from overflowing an int.
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), 0);
}

void MaskImage::Blit(MaskImage& destination, int x, int y, int sx, int sy, int width, int height) const
{
    const BlitArea a =
        BlitArea::Clip(destination.m_width, destination.m_height, m_width, m_height, x, y, sx, sy, width, height);
    for (int row = 0; row < a.height; ++row)
        std::memmove(destination.m_pixels.data() + std::size_t(a.y + row) * destination.m_width + a.x,
                     m_pixels.data() + std::size_t(a.sy + row) * m_width + a.sx, std::size_t(a.width));
}

void MaskImage::DrawColoured(RgbImage& image, int x, int y, int sx, int sy, int width, int height,
                             COLORREF foreground, COLORREF background) const
{
    if (foreground == kNone && background == kNone)
        return;
    const BlitArea a =
        BlitArea::Clip(image.GetWidth(), image.GetHeight(), m_width, m_height, x, y, sx, sy, width, height);
    int fg[3], bg[3];
    Channels(foreground, fg);
    Channels(background, bg);
    for (int row = 0; row < a.height; ++row) {
        const BYTE* m = m_pixels.data() + std::size_t(a.sy + row) * m_width + a.sx;
        // Image rows advance by the stride and pixels by 3 bytes, so a.x = 4 starts 12 bytes in.
        BYTE* d = image.GetBits() + std::size_t(a.y + row) * image.GetStride() + std::size_t(a.x) * 3;
        for (int i = 0; i < a.width; ++i, ++m, d += 3) {
            const int c = *m;
            for (int k = 0; k < 3; ++k) {
                // The weights add up to 256, so the result fits a byte: c = 128, fg 200 and d 100
                // give 38400 >> 8 = 150.
                if (background == kNone)
                    d[k] = BYTE((c * fg[k] + (256 - c) * d[k]) >> 8);
                else if (foreground == kNone)
                    d[k] = BYTE(((255 - c) * bg[k] + (c + 1) * d[k]) >> 8);
                else
                    d[k] = BYTE((c * fg[k] + (256 - c) * bg[k]) >> 8);
            }
        }
    }
}
