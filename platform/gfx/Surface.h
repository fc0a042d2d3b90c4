// Surface: an owned 24-bit image, rows top down, three bytes per pixel in the order red, green,
// blue, rows packed. Every window paints into one; the display shows them and snapshots save them.
#pragma once

#include "base/Types.h"

#include <cstddef>
#include <vector>

class Surface {
public:
    // The largest width or height accepted; larger sizes are refused rather than allocated.
    static constexpr int kMaxSide = 16384;

    Surface() = default;
    // Throws std::length_error for a negative or oversized side.
    Surface(int width, int height, COLORREF fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    std::size_t Stride() const { return std::size_t(m_width) * 3; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    BYTE* Row(int y) { return m_pixels.data() + std::size_t(y) * Stride(); }
    const BYTE* Row(int y) const { return m_pixels.data() + std::size_t(y) * Stride(); }
    BYTE* Data() { return m_pixels.data(); }
    const BYTE* Data() const { return m_pixels.data(); }

    // Outside the image GetPixel gives CLR_INVALID and SetPixel does nothing.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
    // Fills the part of the rectangle that lies inside the image.
    void Fill(const RECT& rect, COLORREF colour);
    // New size; the content is lost (filled). Throws like the constructor.
    void Resize(int width, int height, COLORREF fill = 0);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_pixels;
};
