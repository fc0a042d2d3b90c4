/*
 * Reads an icon or cursor file from memory and makes one handle from it. The directory is checked
 * and copied into a list of candidates; the one nearest to 32 pixels wide is decoded, or the first
 * other that can be, and a separate 16 by 16 picture is added when there is one. Every offset and
 * size from the file is checked against the data before its bytes are read.
 */
#include "ui/IconFile.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

uint32_t Read16(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Read32(const BYTE* p) { return Read16(p) | Read16(p + 2) << 16; }

struct Entry {
    int width, height;
    POINT hotSpot;
    std::size_t offset, bytes;
};

// One image: a bitmap header, a colour table for 8 bits and fewer, the colour rows and a
// one-bit transparency mask, both bottom up with rows padded to four bytes.
std::optional<IconImage> DecodeImage(const BYTE* data, std::size_t size, const Entry& e)
{
    // The offset is tested first so that size - e.offset cannot wrap around. The 40 bytes cover
    // all header fields read below.
    if (e.offset > size || e.bytes > size - e.offset || e.bytes < 40)
        return std::nullopt;
    const BYTE* p = data + e.offset;
    const std::size_t headerSize = Read32(p);
    const int32_t width = int32_t(Read32(p + 4));
    const int32_t doubledHeight = int32_t(Read32(p + 8));
    const int bits = int(Read16(p + 14));
    if (headerSize < 40 || headerSize > e.bytes || Read32(p + 16) != 0 || width <= 0 || width > 256 ||
        doubledHeight <= 0 || doubledHeight > 512 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return std::nullopt;
    // The header's height counts the colour rows and the mask rows together.
    const int height = doubledHeight / 2;
    // A count of zero, or one too big for the depth, means the full table: 16 colours at 4 bits.
    std::size_t colours = bits <= 8 ? Read32(p + 32) : 0;
    if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
        colours = 1u << bits;
    // At 32 by 32 and 4 bits a colour row has 16 bytes and a mask row 4, so with a 40 byte header
    // the image needs 40 + 64 + 512 + 128 = 744 bytes.
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (std::size_t(width) + 31) / 32 * 4;
    const std::size_t need = headerSize + colours * 4 + stride * height + maskStride * height;
    if (need > e.bytes)
        return std::nullopt;
    const BYTE* table = p + headerSize;
    const BYTE* rows = table + colours * 4;
    const BYTE* mask = rows + stride * height;
    IconImage image{Surface(width, height), std::vector<BYTE>(std::size_t(width) * height)};
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = rows + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            BYTE b, g, r, a = 255;
            if (bits >= 24) {
                const BYTE* px = row + std::size_t(x) * (bits / 8);
                b = px[0], g = px[1], r = px[2];
                if (bits == 32) {
                    a = px[3];
                    anyAlpha = anyAlpha || a != 0;
                }
            } else {
                const std::size_t bit = std::size_t(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and gives its low half. An index past the table falls
                // back to entry 0.
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                const BYTE* c = table + std::size_t(index < colours ? index : 0) * 4;
                b = c[0], g = c[1], r = c[2];
            }
            image.colour.SetPixel(x, y, RGB(r, g, b));
            image.mask[std::size_t(y) * width + x] = a;
        }
    }
    // Images without an alpha channel take their transparency from the mask.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const BYTE* row = mask + maskStride * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x)
                image.mask[std::size_t(y) * width + x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        }
    }
    return image;
}

}  // namespace

HICON DecodeIconFile(const BYTE* data, std::size_t size, bool cursor)
{
    if (!data || size < 6 || Read16(data) != 0 || Read16(data + 2) != (cursor ? 2u : 1u))
        return nullptr;
    const std::size_t count = Read16(data + 4);
    // The whole directory must be present, 16 bytes for each entry after the 6 byte header.
    if (count == 0 || 6 + count * 16 > size)
        return nullptr;
    const Entry* best = nullptr;
    // Entries after the first 64 are ignored.
    Entry candidates[64];
    std::size_t n = 0;
    for (std::size_t i = 0; i < count && n < 64; ++i) {
        const BYTE* d = data + 6 + i * 16;
        // A size byte of 0 stands for 256. The two hot spot fields are used for cursors only.
        Entry e{d[0] ? d[0] : 256, d[1] ? d[1] : 256, POINT{LONG(Read16(d + 4)), LONG(Read16(d + 6))}, Read32(d + 12), Read32(d + 8)};
        candidates[n++] = e;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = candidates[i];
        // Only a strictly closer width wins, so between 16 and 48 the earlier entry stays.
        if (!best || std::abs(e.width - 32) < std::abs(best->width - 32))
            best = &e;
    }
    // The closest size first; when that one cannot be read (compressed), any other.
    std::optional<IconImage> image = DecodeImage(data, size, *best);
    for (std::size_t i = 0; i < n && !image; ++i) {
        // best moves along with the attempt, so that the hot spot belongs to the picture that was
        // decoded.
        best = &candidates[i];
        image = DecodeImage(data, size, *best);
    }
    if (!image)
        return nullptr;
    // A picture of its own for the small size, drawn for it rather than scaled down.
    std::optional<IconImage> small;
    for (std::size_t i = 0; i < n && !small; ++i) {
        if (&candidates[i] != best && candidates[i].width == 16 && candidates[i].height == 16)
            small = DecodeImage(data, size, candidates[i]);
    }
    // Worked out before image is moved from; icons get their centre.
    const POINT hotSpot = cursor ? best->hotSpot : POINT{image->colour.Width() / 2, image->colour.Height() / 2};
    return CreateIconFromImages(std::move(*image), small ? std::move(*small) : IconImage{}, hotSpot, cursor);
}
