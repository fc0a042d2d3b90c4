/*
 * Builds one coverage bitmap for a run of text and can shrink it by three or cut off its blank
 * columns. OfRun measures all glyphs first and then merges them into a bitmap of that extent.
 * Throughout, left ties column 0 to the pen's start, so a caller can place the result after any of
 * these steps.
 */
#include "windows/GlyphCoverage.h"

#include "base/Utf8.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/Font.h"
#include "gfx/FontFace.h"

#include <algorithm>
#include <string_view>

namespace {

// Rounds down for negative values too: -1 gives -1 and -4 gives -2, where plain division would
// give 0 and -1. Columns left of the pen thus fall into the right block.
int FloorDiv3(int v) { return v >= 0 ? v / 3 : -((2 - v) / 3); }

constexpr int kWeights[3][3] = {{28, 28, 28}, {28, 31, 28}, {28, 28, 28}};

}  // namespace

GlyphCoverage GlyphCoverage::OfRun(const CFont& font, const char* text, int count, int* advance)
{
    GlyphCoverage out;
    FontData* data = font.Font();
    *advance = 0;
    // With no font or no text the result has zero width and height, and the advance is 0.
    if (data == nullptr || count <= 0)
        return out;
    FontFace& face = data->Face();
    out.height = face.Height();

    // First the extent: the pen's path and every glyph's columns.
    const std::string_view run(text, std::size_t(count));
    const bool utf8 = IsValidUtf8(run);
    std::vector<GlyphMask> masks;
    masks.reserve(run.size());
    // lo and hi start at 0, so the extent includes the pen's start and left is never positive. A
    // first glyph with originX -2 makes lo -2, and the pen's start is then column 2.
    int pen = 0, lo = 0, hi = 0;
    for (std::size_t i = 0; i < run.size();) {
        const Utf8Char ch = ShownChar(run.substr(i), utf8);
        GlyphMask& m = masks.emplace_back();
        if (ch.size == 1)
            font.GetGlyphMask(BYTE(run[i]), &m);
        else
            font.GetCharGlyphMask(ch.codePoint, &m);
        i += std::size_t(ch.size);
        if (m.width > 0) {
            lo = std::min(lo, pen + m.originX);
            hi = std::max(hi, pen + m.originX + m.width);
        }
        pen += m.advance;
    }
    // Trailing blanks move the pen without adding glyph columns; the underline needs room for
    // them.
    hi = std::max(hi, pen);
    *advance = pen;
    out.left = lo;
    out.width = hi - lo;
    out.bits.assign(std::size_t(out.width) * std::size_t(out.height), 0);

    pen = 0;
    for (const GlyphMask& m : masks) {
        for (int r = 0; r < m.height; ++r) {
            const int row = m.originY + r;
            // Only rows can fall outside the bitmap, as the first pass sized it to hold every
            // glyph's columns.
            if (row < 0 || row >= out.height)
                continue;
            for (int c = 0; c < m.width; ++c) {
                BYTE& d = out.bits[std::size_t(row) * out.width + std::size_t(pen + m.originX + c - lo)];
                // Where neighbouring glyphs overlap the stronger coverage wins; adding them could
                // overflow a byte.
                d = std::max(d, m.coverage[std::size_t(r) * m.width + std::size_t(c)]);
            }
        }
        pen += m.advance;
    }
    if (data->Underline()) {
        const int top = face.Ascent() + face.UnderlineOffset();
        // The line runs from the pen's start, column -lo, to its end, so overhanging glyph parts
        // are not underlined.
        for (int row = std::max(top, 0); row < std::min(top + face.LineThickness(), out.height); ++row)
            std::fill_n(out.bits.begin() + std::ptrdiff_t(std::size_t(row) * out.width + std::size_t(-lo)), pen, BYTE(255));
    }
    return out;
}

GlyphCoverage GlyphCoverage::Reduced() const
{
    GlyphCoverage out;
    if (width == 0 || height == 0)
        return out;
    out.left = FloorDiv3(left);
    // Both ends are rounded down to blocks counted from the pen. Left -2 with width 8 covers -2 to
    // 5, which gives blocks -1 to 1, so out.width is 3.
    out.width = FloorDiv3(left + width - 1) - out.left + 1;
    out.height = (height + 2) / 3;
    out.bits.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    for (int ty = 0; ty < out.height; ++ty)
        for (int tx = 0; tx < out.width; ++tx) {
            int sum = 0;
            for (int j = 0; j < 3; ++j) {
                const int row = ty * 3 + j;
                if (row >= height)
                    break;
                for (int i = 0; i < 3; ++i) {
                    // For left -2 the first block starts at source column -1, which lies outside
                    // and adds nothing; its next two are columns 0 and 1.
                    const int column = (out.left + tx) * 3 + i - left;
                    if (column >= 0 && column < width)
                        sum += kWeights[j][i] * At(column, row);
                }
            }
            // Nine fully covered pixels sum to 255 * 255, so the quotient is at most 255 and fits
            // the byte.
            out.bits[std::size_t(ty) * out.width + std::size_t(tx)] = BYTE(sum / 255);
        }
    return out;
}

GlyphCoverage GlyphCoverage::Trimmed() const
{
    int first = width, last = -1;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
            if (At(c, r) != 0) {
                first = std::min(first, c);
                last = std::max(last, c);
                // One covered pixel is enough to keep the column.
                break;
            }
    GlyphCoverage out;
    out.height = height;
    // A blank run keeps its height but has no columns.
    if (last < 0)
        return out;
    out.left = left + first;
    out.width = last - first + 1;
    out.bits.resize(std::size_t(out.width) * std::size_t(height));
    for (int r = 0; r < height; ++r)
        std::copy_n(bits.begin() + std::ptrdiff_t(std::size_t(r) * width + std::size_t(first)), out.width,
                    out.bits.begin() + std::ptrdiff_t(std::size_t(r) * out.width));
    return out;
}
