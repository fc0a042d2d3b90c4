// Surface: an owned 24-bit image, rows top down, three bytes per pixel in the order red, green,
// blue, rows packed. Every window paints into one; the display shows them and snapshots save them.
// A shaped surface holds only some rectangles of its bounds (a window of which only an L or a
// ring can show); the pixels outside them are not stored.
#pragma once

#include "base/Types.h"
#include "gfx/PixelMemory.h"
#include "gfx/Region.h"

#include <cstddef>
#include <utility>
#include <vector>

class Surface {
public:
    // The largest width or height accepted; larger sizes are refused rather than allocated.
    static constexpr int kMaxSide = 16384;

    Surface() = default;
    // Throws std::length_error for a negative or oversized side.
    Surface(int width, int height, COLORREF fill = 0);
    // A shaped surface of the given size holding only `held` (clipped to its bounds). Throws
    // like the other.
    Surface(int width, int height, const Region& held, COLORREF fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    std::size_t Stride() const { return std::size_t(m_width) * 3; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    bool IsShaped() const { return !m_pieces.empty(); }
    // What the surface stores: its bounds unless it is shaped.
    Region Held() const { return IsShaped() ? m_held : Region(Bounds()); }
    bool Holds(int x, int y) const { return IsShaped() ? m_held.Contains(x, y) : Contains(x, y); }
    std::size_t HeldPixels() const { return m_pixels.size() / 3; }
    // The pixel at x, y, which the surface must hold; the pixels after it up to the end of the
    // held span follow it.
    BYTE* At(int x, int y) { return const_cast<BYTE*>(std::as_const(*this).At(x, y)); }
    const BYTE* At(int x, int y) const;

    // Row, Data and Stride are for surfaces that are not shaped.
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
    // Throws std::length_error for a negative or oversized side.
    static void CheckSize(int width, int height);

    struct Piece {
        RECT rect;
        std::size_t offset;  // of its top-left pixel in m_pixels
    };

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE, PixelAllocator<BYTE>> m_pixels;  // every held pixel is filled when made
    Region m_held;  // only when shaped
    std::vector<Piece> m_pieces;  // top to bottom, left to right; empty unless shaped
};
