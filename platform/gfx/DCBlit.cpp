// Blits between contexts, device-independent bitmaps and icons.
#include "gfx/DC.h"

#include "gfx/Icon.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace {

// Copies pixels into a device context's surface from another context, a device-independent bitmap
// or an icon. The bitmap and context blits map the destination to surface co-ordinates, then hand
// BlitPixels a small function that finds the source pixel for a target pixel; BlitPixels does the
// clipping and applies the raster operation. Bitmaps must pass DibReader::Open before any pixel is
// read through it. Icons have their own loop, because they are averaged and blended by mask. The
// free functions at the end turn a handle into a context and forward to the method of the same
// name.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Splits the raster operations in two: StretchBlt passes those without a source to PatBlt, while
// StretchDIBits refuses them.
bool UsesSource(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY;
}

bool KnownRop(DWORD rop)
{
    return UsesSource(rop) || rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

// Works on one colour channel at a time, which is enough because the operations are bitwise:
// SRCINVERT with s = 0xF0 and d = 0xFF gives 0x0F. SRCCOPY falls to the default case.
inline BYTE ApplyRop(DWORD rop, BYTE s, BYTE d)
{
    switch (rop) {
    case SRCPAINT: return BYTE(s | d);
    case SRCAND: return BYTE(s & d);
    case SRCINVERT: return BYTE(s ^ d);
    case NOTSRCCOPY: return BYTE(~s);
    default: return s;
    }
}

// A device-independent bitmap checked and ready to read. Sizes are bounded so that no offset
// computed from the header can overflow.
class DibReader {
public:
    static constexpr LONG kMaxSide = 1 << 16;

    // Must return true before Pixel or the fields are used; a refusal can come after some fields
    // are already set. The pixel memory is borrowed, so bits has to outlive the reader, while the
    // colours are copied into the reader's own table.
    bool Open(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteData* palette)
    {
        if (!info || !bits)
            return false;
        const BITMAPINFOHEADER& h = info->bmiHeader;
        // biSize is also the offset of the colour table further down, so it must cover the whole
        // basic header and stay within a sane limit.
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096 || h.biPlanes != 1 || h.biCompression != BI_RGB)
            return false;
        // A negative height means the rows are stored top first. Its lower bound is tested here so
        // that negating it below cannot overflow.
        if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight < -kMaxSide || h.biHeight > kMaxSide)
            return false;
        if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
            return false;
        width = h.biWidth;
        height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        bottomUp = h.biHeight > 0;
        bpp = h.biBitCount;
        // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31)
        // / 32 = 3 words, so 12 bytes rather than 9.
        stride = ((std::size_t(width) * std::size_t(bpp) + 31) / 32) * 4;
        pixels = static_cast<const BYTE*>(bits);
        if (bpp == 8) {
            // A count of zero stands for the full 256 colours. More than that would run past the
            // colours array.
            const DWORD used = h.biClrUsed ? h.biClrUsed : 256;
            if (used > 256)
                return false;
            const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
            // Entries past the used count stay black, so every possible pixel byte finds a defined
            // colour.
            for (DWORD i = 0; i < 256; ++i)
                colours[i] = RGB(0, 0, 0);
            for (DWORD i = 0; i < used; ++i) {
                if (usage == DIB_PAL_COLORS) {
                    // Here the table holds 16-bit palette indices, low byte first: bytes 0x02,
                    // 0x01 give 258. An index the palette does not have, or a missing palette,
                    // leaves the entry black.
                    const WORD index = WORD(table[i * 2] | (table[i * 2 + 1] << 8));
                    if (palette && index < palette->entries.size()) {
                        const PALETTEENTRY& e = palette->entries[index];
                        colours[i] = RGB(e.peRed, e.peGreen, e.peBlue);
                    }
                } else {
                    // Table entries are four bytes in blue, green, red order; the fourth is
                    // ignored.
                    const BYTE* q = table + i * 4;
                    colours[i] = RGB(q[2], q[1], q[0]);
                }
            }
        }
        return true;
    }

    // The scan line's pixel in red, green, blue order.
    void Pixel(const BYTE* row, int x, BYTE out[3]) const
    {
        if (bpp == 8) {
            const COLORREF c = colours[row[x]];
            out[0] = GetRValue(c);
            out[1] = GetGValue(c);
            out[2] = GetBValue(c);
        } else {
            // Stored as blue, green, red, hence the swap. At 32 bits the fourth byte is skipped
            // and not used as alpha. The caller must already have checked x against width.
            const BYTE* p = row + std::size_t(x) * (bpp / 8);
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    }

    // height is the absolute value; the sign of the header's height survives only in bottomUp.
    int width = 0, height = 0, bpp = 0;
    bool bottomUp = false;
    std::size_t stride = 0;
    const BYTE* pixels = nullptr;
    COLORREF colours[256] = {};
};

// Brings unsigned sizes into a range where later int arithmetic such as h - 1 - j cannot overflow:
// 4294967295 becomes 536870911.
int ClampSize(long long v) { return int(std::clamp<long long>(v, 0, INT_MAX / 4)); }

} // namespace

// Runs over the visible part of dest (surface co-ordinates), asking sourceAt(x, y, rgb) for each
// pixel; a pixel it declines stays as it is.
template <typename SourceAt>
void CDC::BlitPixels(const RECT& dest, DWORD rop, SourceAt sourceAt)
{
    // Without a surface nothing is drawn, yet the callers still report success.
    if (!m_target)
        return;
    BYTE s[3];
    // Relies on clip rectangles that do not overlap: with SRCINVERT a pixel covered twice would be
    // combined twice.
    for (const RECT& clip : ClipRects()) {
        const RECT part = Intersect(dest, clip);
        for (int y = part.top; y < part.bottom; ++y) {
            BYTE* p = m_target->At(part.left, y);
            for (int x = part.left; x < part.right; ++x, p += 3) {
                // The continue still advances p, since that happens in the loop header, so p and x
                // stay in step.
                if (!sourceAt(x, y, s))
                    continue;
                if (rop == SRCCOPY) {
                    p[0] = s[0];
                    p[1] = s[1];
                    p[2] = s[2];
                } else {
                    p[0] = ApplyRop(rop, s[0], p[0]);
                    p[1] = ApplyRop(rop, s[1], p[1]);
                    p[2] = ApplyRop(rop, s[2], p[2]);
                }
            }
        }
    }
}

// Equal source and destination sizes make StretchBlt take its unscaled path, one source pixel for
// one target pixel.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop)
{
    // The order of these tests matters: operations without a source leave for PatBlt before source
    // is examined, so a null source is fine for them.
    if (!KnownRop(rop))
        return FALSE;
    if (!UsesSource(rop))
        return PatBlt(x, y, width, height, rop);
    if (!source || !source->m_target || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    // An empty area counts as success, and leaving here keeps the divisions by width and height
    // below away from zero.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    // The sum is formed in 64 bits, as x + width can exceed an int.
    const RECT dest = ToSurface(RECT{x, y, Saturate((long long)x + width), Saturate((long long)y + height)});
    const POINT origin = source->ToSurface(xSrc, ySrc);

    // Reading from the surface being written (scrolling) goes through a copy of the source area.
    // Pixels the source does not hold (a window's picture of only what shows) are not copied.
    const Surface* held = source->m_target;
    const Surface* from = held;
    Surface copy;
    POINT base = origin, shift{0, 0};
    if (from == m_target) {
        // Clipping keeps the copy no larger than the surface. With origin.x = -5 and a width of
        // 20, area starts at 0 and base.x becomes -5, so the first five target columns find no
        // source and column 5 reads column 0 of the copy.
        const RECT area = Intersect(RECT{origin.x, origin.y, origin.x + srcWidth, origin.y + srcHeight}, from->Bounds());
        if (area.left >= area.right || area.top >= area.bottom)
            return TRUE;
        copy = Surface(area.right - area.left, area.bottom - area.top);
        for (const RECT& r : from->Held().Rects()) {
            const RECT part = Intersect(r, area);
            for (int row = part.top; row < part.bottom; ++row)
                std::copy_n(from->At(part.left, row), std::size_t(part.right - part.left) * 3,
                            copy.At(part.left - area.left, row - area.top));
        }
        base = POINT{origin.x - area.left, origin.y - area.top};
        // base is relative to the copy, but Holds is asked about the original surface through
        // held; shift converts back.
        shift = POINT{area.left, area.top};
        from = &copy;
    }
    const bool scaled = width != srcWidth || height != srcHeight;
    const bool shaped = held->IsShaped();
    BlitPixels(dest, rop, [&](int dx, int dy, BYTE rgb[3]) {
        const long long i = dx - dest.left, j = dy - dest.top;
        // Samples at the centre of the target pixel. Stretching 2 pixels to 4 gives (2i + 1) * 2 /
        // 8, so columns 0, 0, 1, 1; shrinking 4 to 2 picks columns 1 and 3.
        const long long sx = base.x + (scaled ? (2 * i + 1) * srcWidth / (2LL * width) : i);
        const long long sy = base.y + (scaled ? (2 * j + 1) * srcHeight / (2LL * height) : j);
        if (sx < 0 || sy < 0 || sx >= from->Width() || sy >= from->Height())
            return false;
        if (shaped && !held->Holds(int(sx + shift.x), int(sy + shift.y)))
            return false;
        const BYTE* p = from->At(int(sx), int(sy));
        rgb[0] = p[0];
        rgb[1] = p[1];
        rgb[2] = p[2];
        return true;
    });
    return TRUE;
}

// bits begins with scan line startScan and holds scanLines rows, so a large bitmap can be drawn in
// bands. The result is the number of scan lines accepted, whether or not they were visible, and 0
// on failure.
int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT scanLines,
                           const void* bits, const BITMAPINFO* info, UINT usage)
{
    DibReader dib;
    if (!dib.Open(info, bits, usage, static_cast<const PaletteData*>(m_state.palette.get())))
        return 0;
    if (startScan >= UINT(dib.height) || scanLines == 0)
        return 0;
    const long long firstScan = startScan;
    // Limited to the bitmap's height: with height 100, startScan 90 and 20 lines, the range ends
    // at 100 and 10 is returned.
    const long long lastScan = std::min<long long>(dib.height, firstScan + scanLines);  // exclusive
    const int w = ClampSize(width), h = ClampSize(height);
    const RECT dest = ToSurface(RECT{x, y, Saturate((long long)x + w), Saturate((long long)y + h)});
    BlitPixels(dest, SRCCOPY, [&](int dx, int dy, BYTE rgb[3]) {
        // For a bottom-up bitmap with h = 10 and ySrc = 0, the top target row (j = 0) shows scan 9
        // and the last one scan 0.
        const long long i = dx - dest.left, j = dy - dest.top;
        const long long column = (long long)xSrc + i;
        // DIB rows count from the first row in memory; a bottom-up bitmap shows its last one on top.
        const long long scan = dib.bottomUp ? (long long)ySrc + (h - 1 - j) : (long long)ySrc + j;
        if (column < 0 || column >= dib.width || scan < firstScan || scan >= lastScan)
            return false;
        // The range test above makes scan - firstScan non-negative; the subtraction is needed
        // because bits starts at firstScan, not at scan 0.
        dib.Pixel(dib.pixels + std::size_t(scan - firstScan) * dib.stride, int(column), rgb);
        return true;
    });
    return int(lastScan - firstScan);
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!UsesSource(rop))
        return 0;
    DibReader dib;
    if (!dib.Open(info, bits, usage, static_cast<const PaletteData*>(m_state.palette.get())))
        return 0;
    // Zero and negative sizes are refused, which also protects the divisions by width and height.
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const RECT dest = ToSurface(RECT{x, y, Saturate((long long)x + width), Saturate((long long)y + height)});
    BlitPixels(dest, rop, [&](int dx, int dy, BYTE rgb[3]) {
        const long long i = dx - dest.left, j = dy - dest.top;
        const long long column = xSrc + (2 * i + 1) * srcWidth / (2LL * width);
        // r counts source rows from the top of the picture; the next line turns it into a row in
        // memory. For a bottom-up bitmap with ySrc = 0 and srcHeight = 4, r = 0 becomes scan 3.
        const long long r = (2 * j + 1) * srcHeight / (2LL * height);
        const long long scan = dib.bottomUp ? (long long)ySrc + srcHeight - 1 - r : (long long)ySrc + r;
        if (column < 0 || column >= dib.width || scan < 0 || scan >= dib.height)
            return false;
        dib.Pixel(dib.pixels + std::size_t(scan) * dib.stride, int(column), rgb);
        return true;
    });
    return srcHeight;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return DrawIconEx(x, y, icon, 0, 0); }

// A width or height of zero means the icon's own size, which is how DrawIcon calls it.
BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height)
{
    const auto data = GetIconData(icon);
    if (!data || width < 0 || height < 0)
        return FALSE;
    // The zero sizes are replaced twice: here by the main image's size to choose a picture, then
    // below by the chosen picture's size. data must stay alive while picture is used, since
    // picture refers into it.
    const IconImage& picture = data->For(width ? width : data->image.colour.Width(), height ? height : data->image.colour.Height());
    const Surface& colour = picture.colour;
    const std::vector<BYTE>& mask = picture.mask;
    const int sw = colour.Width(), sh = colour.Height();
    const int w = width ? width : sw, h = height ? height : sh;
    if (!m_target)
        return TRUE;
    const RECT dest = ToSurface(RECT{x, y, Saturate((long long)x + w), Saturate((long long)y + h)});
    for (const RECT& clip : ClipRects()) {
        const RECT part = Intersect(dest, clip);
        for (int dy = part.top; dy < part.bottom; ++dy) {
            // Each target pixel averages the source pixels it covers (at least one), weighted by mask.
            const int j = dy - dest.top;
            // Halving 32 rows to 16 makes row 0 cover source rows 0 and 1. When enlarging, the
            // range could be empty, so max keeps at least one row.
            const int y0 = int((long long)j * sh / h), y1 = std::max(y0 + 1, int((long long)(j + 1) * sh / h));
            BYTE* p = m_target->At(part.left, dy);
            for (int dx = part.left; dx < part.right; ++dx, p += 3) {
                const int i = dx - dest.left;
                const int x0 = int((long long)i * sw / w), x1 = std::max(x0 + 1, int((long long)(i + 1) * sw / w));
                unsigned sum[3] = {0, 0, 0}, alpha = 0, count = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx, ++count) {
                        const unsigned a = mask[std::size_t(sy) * sw + sx];
                        const BYTE* q = colour.Row(sy) + std::size_t(sx) * 3;
                        sum[0] += q[0] * a;
                        sum[1] += q[1] * a;
                        sum[2] += q[2] * a;
                        alpha += a;
                    }
                // Fully masked out: the target stays as it is, and the division by alpha below is
                // avoided.
                if (alpha == 0)
                    continue;
                // The average mask value is the opacity of the target pixel: 255, 255, 0, 0 gives
                // (510 + 2) / 4 = 128.
                const unsigned a = (alpha + count / 2) / count;
                for (int c = 0; c < 3; ++c) {
                    // Dividing by alpha instead of count keeps masked-out pixels from tinting the
                    // colour.
                    const unsigned src = (sum[c] + alpha / 2) / alpha;  // colour of the covered part
                    // Source and target weights add up to 255. With src = 200, a = 128 and an old
                    // value of 100 the result is 150.
                    p[c] = BYTE((src * a + p[c] * (255 - a) + 127) / 255);
                }
            }
        }
    }
    return TRUE;
}

// A handle that yields no context gives 0, the same value as a failed draw.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SetDIBitsToDevice(x, y, width, height, xSrc, ySrc, startScan, scanLines, bits, info, usage) : 0;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->StretchDIBits(x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop) : 0;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->DrawIconEx(x, y, icon, width, height) : FALSE;
}
