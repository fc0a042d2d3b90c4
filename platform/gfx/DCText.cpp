// Text: runs of characters in the selected font, blended by glyph coverage.
#include "gfx/DC.h"

#include "gfx/Cp1252Unicode.h"
#include "gfx/FontFace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Rectangles that don't meet give an inverted result: [0, 10) and [20, 30) make left 20 and right
// 10. The pixel loops in BlendSurface then run zero times.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// d := (m * c + (255 - m) * d) / 255, rounded: full coverage gives the colour exactly.
inline BYTE Blend(BYTE d, BYTE c, unsigned m) { return BYTE((c * m + d * (255 - m) + 127) / 255); }

// The whole run decides, so one invalid sequence makes every byte a character of its own. A
// negative count is treated as empty.
bool ShowsUtf8(const char* text, int count)
{
    return IsValidUtf8(std::string_view(text, std::size_t(std::max(count, 0))));
}

// The glyph of the character at the start of rest, and the bytes it takes.
const Glyph& GlyphAt(FontFace& face, std::string_view rest, bool utf8, int& size)
{
    // ASCII is one byte in UTF-8 too, so it skips decoding. rest must not be empty. The glyph
    // returned may live in a scratch slot that a later lookup overwrites, so use it before asking
    // for another.
    if (!utf8 || static_cast<BYTE>(rest[0]) < 0x80) {
        size = 1;
        return face.GetGlyph(static_cast<BYTE>(rest[0]));
    }
    const Utf8Char ch = ShownChar(rest, true);
    size = ch.size;
    return face.GetCharGlyph(ch.codePoint);
}

} // namespace

// coverage holds w x h bytes, row by row, with its top left at the surface position (sx, sy).
void CDC::BlendSurface(int sx, int sy, const BYTE* coverage, int w, int h, COLORREF colour, const RECT* limit)
{
    if (!m_target || !coverage || w <= 0 || h <= 0)
        return;
    const BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    RECT area{sx, sy, sx + w, sy + h};
    if (limit)
        area = Intersect(area, *limit);
    // A pixel inside two clip rectangles would be blended twice, so partial coverage comes out
    // right only if they don't overlap.
    for (const RECT& clip : ClipRects()) {
        const RECT part = Intersect(area, clip);
        for (int y = part.top; y < part.bottom; ++y) {
            // Skips the clipped rows and columns, while the row stride stays w: with w 8, two rows
            // down and three columns in, reading starts at byte 19.
            const BYTE* m = coverage + std::size_t(y - sy) * std::size_t(w) + (part.left - sx);
            BYTE* p = m_target->At(part.left, y);
            for (int x = part.left; x < part.right; ++x, ++m, p += 3) {
                const unsigned a = *m;
                if (a == 0)
                    continue;
                // A shortcut for the commonest solid pixels; Blend with 255 would give the same
                // values, just as 0 would leave the pixel as it is.
                if (a == 255) {
                    p[0] = r;
                    p[1] = g;
                    p[2] = b;
                } else {
                    p[0] = Blend(p[0], r, a);
                    p[1] = Blend(p[1], g, a);
                    p[2] = Blend(p[2], b, a);
                }
            }
        }
    }
}

// Takes logical coordinates and an unresolved colour, whereas BlendSurface wants both already
// converted.
void CDC::BlendMask(int x, int y, const BYTE* coverage, int maskWidth, int maskHeight, COLORREF colour)
{
    const POINT s = ToSurface(x, y);
    BlendSurface(s.x, s.y, coverage, maskWidth, maskHeight, Resolve(colour), nullptr);
}

// Walks the characters exactly as DrawRun does without given widths, so the measured width matches
// the drawn one.
int CDC::RunWidth(const char* text, int count, bool utf8) const
{
    FontFace& face = Font().Face();
    const std::string_view run(text, std::size_t(std::max(count, 0)));
    int width = 0;
    for (std::size_t i = 0; i < run.size();) {
        int size = 1;
        width += GlyphAt(face, run.substr(i), utf8, size).advance;
        i += std::size_t(size);
    }
    return width;
}

// (sx, sy) is the top left of the text cell in surface coordinates. The order is background,
// glyphs, then underline and strikeout, since each layer covers the one before. When widths are
// given there must be one per byte, not per character.
void CDC::DrawRun(int sx, int sy, const char* text, int count, const int* widths, bool opaque, const RECT* limit, bool utf8)
{
    if (!m_target || count <= 0)
        return;
    FontData& font = Font();
    FontFace& face = font.Face();
    const std::string_view run(text, std::size_t(count));
    // A character's pen advance: its glyph's, or the widths given for its bytes.
    auto advance = [&](std::size_t at, int size, const Glyph& g) {
        if (!widths)
            return (long long)g.advance;
        // Layout puts the whole advance on the first byte, while a caller of ExtTextOut may spread
        // it over the bytes; the sum serves both.
        long long sum = 0;
        for (int k = 0; k < size; ++k)
            sum += widths[at + std::size_t(k)];
        return sum;
    };
    // The full width is needed before the first glyph is drawn, because the background goes
    // beneath the whole run.
    long long total = 0;
    for (std::size_t i = 0; i < run.size();) {
        int size = 1;
        const Glyph& g = GlyphAt(face, run.substr(i), utf8, size);
        total += advance(i, size, g);
        i += std::size_t(size);
    }
    const int width = Saturate(total);
    auto fill = [&](RECT r, COLORREF c) {
        FillSurface(limit ? Intersect(r, *limit) : r, c);
    };
    if (opaque)
        fill(RECT{sx, sy, Saturate((long long)sx + width), sy + face.Height()}, Resolve(m_state.bkColour));

    const COLORREF colour = Resolve(m_state.textColour);
    // Glyph tops count upwards from the baseline: with ascent 13 and a top of 10, row 0 lands 3
    // pixels below sy.
    const int baseline = sy + face.Ascent();
    long long pen = sx;
    for (std::size_t i = 0; i < run.size();) {
        int size = 1;
        const Glyph& g = GlyphAt(face, run.substr(i), utf8, size);
        // A space has no bitmap but still moves the pen.
        if (g.width > 0)
            BlendSurface(Saturate(pen + g.left), baseline - g.top, g.coverage.data(), g.width, g.height, colour, limit);
        pen += advance(i, size, g);
        i += std::size_t(size);
    }
    const int end = Saturate((long long)sx + width);
    if (font.Underline()) {
        const int top = baseline + face.UnderlineOffset();
        fill(RECT{sx, top, end, top + face.LineThickness()}, colour);
    }
    if (font.StrikeOut()) {
        const int top = baseline + face.StrikeOffset();
        fill(RECT{sx, top, end, top + face.LineThickness()}, colour);
    }
}

// A negative count means NUL-terminated text. A count of 0 draws nothing and still returns TRUE.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    if (!text)
        return FALSE;
    if (count < 0)
        count = int(std::strlen(text));
    const POINT s = ToSurface(x, y);
    DrawRun(s.x, s.y, text, count, nullptr, m_state.bkMode == OPAQUE, nullptr, ShowsUtf8(text, count));
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* widths)
{
    RECT limit{};
    if (rect) {
        limit = ToSurface(*rect);
        // This fill depends on the option alone, not on the background mode, and happens even
        // without text, so a call can serve just to paint a rectangle.
        if (options & ETO_OPAQUE)
            FillSurface(limit, Resolve(m_state.bkColour));
    }
    if (!text || count == 0)
        return TRUE;
    const POINT s = ToSurface(x, y);
    // An unsigned count above the int range would turn negative and DrawRun would draw nothing.
    const int n = int(std::min<UINT>(count, 0x7FFFFFFF));
    DrawRun(s.x, s.y, text, n, widths, m_state.bkMode == OPAQUE, rect && (options & ETO_CLIPPED) ? &limit : nullptr,
            ShowsUtf8(text, n));
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    FontFace& face = Font().Face();
    // Without text the width is 0, but the height is still the font's line height.
    if (!text)
        return CSize(0, face.Height());
    if (count < 0)
        count = int(std::strlen(text));
    return CSize(RunWidth(text, count, ShowsUtf8(text, count)), face.Height());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!metrics)
        return FALSE;
    *metrics = Font().Metrics();
    return TRUE;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    // widths needs last - first + 1 entries: 65 to 67 fills indexes 0 to 2. The UINT counter can
    // step past 255, where a BYTE would wrap and never end the loop.
    if (!widths || first > last || last > 255)
        return FALSE;
    FontFace& face = Font().Face();
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = face.Advance(BYTE(c));
    return TRUE;
}
