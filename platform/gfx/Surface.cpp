/*
 * Allocates and fills packed 24-bit pixels, either for a whole rectangle or for just the
 * rectangles of a region. In the second case each piece has an offset into the one pixel buffer,
 * and At turns a position into an address for both layouts. GetPixel and SetPixel ask Holds before
 * they call At, and Fill clips first, since At does not check the position on an unshaped surface.
 * The list of pieces decides which layout is in use, so it must stay in step with the held region
 * and the buffer.
 */
#include "gfx/Surface.h"

#include "gfx/GdiConstants.h"

#include <algorithm>
#include <stdexcept>
#include <string>

Surface::Surface(int width, int height, COLORREF fill) { Resize(width, height, fill); }

void Surface::CheckSize(int width, int height)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::length_error("image size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
}

Surface::Surface(int width, int height, const Region& held, COLORREF fill)
{
    CheckSize(width, height);
    m_width = width;
    m_height = height;
    m_held = Region::Combine(held, Region(Bounds()), RGN_AND);
    std::size_t bytes = 0;
    for (const RECT& r : m_held.Rects()) {
        m_pieces.push_back(Piece{r, bytes});
        bytes += std::size_t(r.right - r.left) * std::size_t(r.bottom - r.top) * 3;
    }
    m_pixels.resize(bytes);
    if (m_pieces.empty()) {
        // Holding nothing is being empty (no pieces reads as not shaped).
        m_width = m_height = 0;
        m_held = Region();
    }
    Fill(Bounds(), fill);
}

const BYTE* Surface::At(int x, int y) const
{
    if (m_pieces.empty())
        return Row(y) + std::size_t(x) * 3;
    // The first piece of the band that holds y, then along it.
    auto it = std::partition_point(m_pieces.begin(), m_pieces.end(), [y](const Piece& p) { return p.rect.bottom <= y; });
    for (; it != m_pieces.end() && it->rect.top <= y; ++it) {
        if (x >= it->rect.left && x < it->rect.right) {
            const std::size_t width = std::size_t(it->rect.right - it->rect.left);
            // With pieces (0, 0, 10, 2) and (0, 2, 4, 6), the second starts at byte 60. For (3, 4)
            // the first is skipped, and two rows of 4 plus 3 pixels add 33 bytes, giving 93.
            return m_pixels.data() + it->offset + (std::size_t(y - it->rect.top) * width + std::size_t(x - it->rect.left)) * 3;
        }
    }
    return nullptr;
}

void Surface::Resize(int width, int height, COLORREF fill)
{
    CheckSize(width, height);
    // Allocated before any member changes, so a failed allocation leaves the old image whole. The
    // fill at the end sets every pixel.
    decltype(m_pixels) pixels(std::size_t(width) * std::size_t(height) * 3);
    m_pixels.swap(pixels);
    m_pieces.clear();
    m_held = Region();
    m_width = width;
    m_height = height;
    Fill(Bounds(), fill);
}

COLORREF Surface::GetPixel(int x, int y) const
{
    if (!Holds(x, y))
        return CLR_INVALID;
    const BYTE* p = At(x, y);
    return RGB(p[0], p[1], p[2]);
}

void Surface::SetPixel(int x, int y, COLORREF colour)
{
    if (!Holds(x, y))
        return;
    BYTE* p = At(x, y);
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
    auto fill = [&](int l, int t, int r, int b) {
        for (int y = t; y < b; ++y) {
            BYTE* p = At(l, y);
            for (int x = l; x < r; ++x, p += 3) {
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
            }
        }
    };
    if (!IsShaped()) {
        fill(l, t, r, b);
        return;
    }
    // Clipped to each piece in turn, as a row of the rectangle may cross gaps that have no
    // storage.
    for (const Piece& piece : m_pieces) {
        const int pl = std::max<int>(l, piece.rect.left), pr = std::min<int>(r, piece.rect.right);
        const int pt = std::max<int>(t, piece.rect.top), pb = std::min<int>(b, piece.rect.bottom);
        if (pl < pr && pt < pb)
            fill(pl, pt, pr, pb);
    }
}
