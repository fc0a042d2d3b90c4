#include "gfx/Surface.h"

#include "gfx/GdiConstants.h"

#include <algorithm>
#include <stdexcept>
#include <string>

Surface::Surface(int width, int height, COLORREF fill) { Resize(width, height, fill); }

void Surface::Resize(int width, int height, COLORREF fill)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::length_error("image size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
    std::vector<BYTE> pixels(std::size_t(width) * std::size_t(height) * 3);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
    Fill(Bounds(), fill);
}

COLORREF Surface::GetPixel(int x, int y) const
{
    if (!Contains(x, y))
        return CLR_INVALID;
    const BYTE* p = Row(y) + std::size_t(x) * 3;
    return RGB(p[0], p[1], p[2]);
}

void Surface::SetPixel(int x, int y, COLORREF colour)
{
    if (!Contains(x, y))
        return;
    BYTE* p = Row(y) + std::size_t(x) * 3;
    p[0] = GetRValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetBValue(colour);
}

void Surface::Fill(const RECT& rect, COLORREF colour)
{
    const int l = std::max<int>(rect.left, 0), r = std::min<int>(rect.right, m_width);
    const int t = std::max<int>(rect.top, 0), b = std::min<int>(rect.bottom, m_height);
    if (l >= r || t >= b)
        return;
    const BYTE rgb[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int y = t; y < b; ++y) {
        BYTE* p = Row(y) + std::size_t(l) * 3;
        for (int x = l; x < r; ++x, p += 3) {
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
        }
    }
}
