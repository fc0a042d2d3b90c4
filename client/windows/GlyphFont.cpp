/*
 * Measures and draws text in one font, in two modes. Until RenderGlyphs has run, each text is
 * built afresh as a whole; afterwards widths and masks come from tables, with characters outside
 * code page 1252 cached as they turn up. DrawText fills the background and then either draws the
 * glyphs or leaves them to the thread's current GlyphBatch. An oversampled font is created at
 * three times its size, and its coverage and advances are divided by three.
 */
#include "windows/GlyphFont.h"

#include "base/Utf8.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/FontFace.h"
#include "windows/AlphaImage.h"
#include "windows/GlyphBatch.h"
#include "windows/GlyphCoverage.h"
#include "windows/RgbImage.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr COLORREF kNone = COLORREF(-1);

}  // namespace

// A negative height asks for a character height rather than a cell height: size 12 becomes -36
// when oversampled. The metrics are read from the font as created, so m_lineHeight is then in the
// tripled scale.
GlyphFont::GlyphFont(LPCTSTR faceName, int size, BOOL oversampled, BOOL italic, BOOL bold, BOOL underline)
    : m_oversampled(oversampled ? TRUE : FALSE)
{
    // Glyphs are taken as plain bits; only the oversampled font's scaling-down smooths them.
    CreateFont(oversampled ? -3 * size : -size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, BYTE(italic ? 1 : 0),
               BYTE(underline ? 1 : 0), 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
               DEFAULT_PITCH, faceName);
    TEXTMETRIC metrics{};
    if (GetTextMetrics(&metrics))
        m_lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
}

GlyphFont::~GlyphFont()
{
    // Pending text in this font is drawn while the font can still draw it.
    GlyphBatch::FlushFont(this);
}

int GlyphFont::GetCharWidth(BYTE c) const
{
    // The tables start at 32; control characters have no glyph and take no width, just as
    // DrawGlyphs skips them.
    if (m_rendered)
        return c < 32 ? 0 : m_advances[c];
    if (Font() == nullptr)
        return 0;
    const int advance = Font()->Face().Advance(c);
    return m_oversampled ? advance / 3 : advance;
}

int GlyphFont::GetCodePointWidth(char32_t codePoint) const
{
    // Characters that code page 1252 has share the byte tables, whichever encoding the text used.
    const int byte = UnicodeToCp1252(codePoint);
    if (byte >= 0)
        return GetCharWidth(BYTE(byte));
    if (m_rendered)
        return OtherGlyph(codePoint).advance;
    if (Font() == nullptr)
        return 0;
    const int advance = Font()->Face().GetCharGlyph(codePoint).advance;
    return m_oversampled ? advance / 3 : advance;
}

int GlyphFont::GetTextWidth(const char* text, int count) const
{
    if (text == nullptr || count <= 0)
        return 0;
    const std::string_view run(text, std::size_t(count));
    const bool utf8 = IsValidUtf8(run);
    if (!m_rendered) {
        if (Font() == nullptr)
            return 0;
        // Summed unscaled, as the text would be drawn.
        FontFace& face = Font()->Face();
        int width = 0;
        for (std::size_t i = 0; i < run.size();) {
            const Utf8Char ch = ShownChar(run.substr(i), utf8);
            width += ch.size == 1 ? face.Advance(BYTE(run[i])) : face.GetCharGlyph(ch.codePoint).advance;
            i += std::size_t(ch.size);
        }
        // Dividing the sum loses less than dividing each advance: three advances of 10 give 30 / 3
        // = 10, while the cached widths give 3 + 3 + 3 = 9. The width of a text can therefore
        // change once RenderGlyphs has run.
        return m_oversampled ? width / 3 : width;
    }
    int width = 0;
    for (std::size_t i = 0; i < run.size();) {
        const Utf8Char ch = ShownChar(run.substr(i), utf8);
        width += ch.size == 1 ? GetCharWidth(BYTE(run[i])) : GetCodePointWidth(ch.codePoint);
        i += std::size_t(ch.size);
    }
    return width;
}

// Renders one character through the same steps as DrawUncached, then trims it so that the mask
// holds only covered columns. The offset puts the mask back in its place relative to the pen. A
// space ends up with an empty mask and offset 0 but keeps its advance.
GlyphFont::Glyph GlyphFont::RenderGlyph(const char* bytes, int size) const
{
    int advance = 0;
    GlyphCoverage coverage = GlyphCoverage::OfRun(*this, bytes, size, &advance);
    if (m_oversampled) {
        coverage = coverage.Reduced();
        advance /= 3;
    }
    coverage = coverage.Trimmed();
    Glyph glyph{MaskImage(coverage.width, coverage.height), advance, coverage.width > 0 ? coverage.left : 0};
    for (int r = 0; r < coverage.height; ++r)
        std::copy_n(coverage.bits.begin() + std::ptrdiff_t(std::size_t(r) * coverage.width), coverage.width,
                    glyph.mask.GetBits() + std::size_t(r) * coverage.width);
    return glyph;
}

// Finds or renders a character that the byte tables lack. Use the returned reference before the
// next call: once MaxKeptGlyphs are stored, further characters share m_scratch, and the next such
// one overwrites it.
const GlyphFont::Glyph& GlyphFont::OtherGlyph(char32_t codePoint) const
{
    auto it = m_others.find(codePoint);
    if (it != m_others.end())
        return it->second;
    std::string bytes;
    AppendUtf8(bytes, codePoint);
    Glyph glyph = RenderGlyph(bytes.data(), int(bytes.size()));
    // Text from outside may hold any number of characters; only so many are kept.
    if (m_others.size() >= FontFace::MaxKeptGlyphs) {
        m_scratch = std::move(glyph);
        return m_scratch;
    }
    return m_others.emplace(codePoint, std::move(glyph)).first->second;
}

void GlyphFont::RenderGlyphs()
{
    if (m_rendered)
        return;
    m_masks.clear();
    m_masks.reserve(224);
    for (int c = 32; c < 256; ++c) {
        const char ch = char(c);
        Glyph glyph = RenderGlyph(&ch, 1);
        // Advances and offsets are indexed by the character itself, the masks from 32 on: "A" (65)
        // has advance 65 but mask 33.
        m_advances[std::size_t(c)] = glyph.advance;
        m_offsets[std::size_t(c)] = glyph.offset;
        m_masks.push_back(std::move(glyph.mask));
    }
    // Set last, because this flag is what sends measuring and drawing to the tables.
    m_rendered = TRUE;
}

void GlyphFont::DrawGlyphs(RgbImage& image, int x, int y, const CString& text, COLORREF colour) const
{
    // Without a text colour there is nothing to draw; DrawText has already painted the background.
    if (colour == kNone)
        return;
    const std::string_view run = text.view();
    const bool utf8 = IsValidUtf8(run);
    int pen = x;
    for (std::size_t i = 0; i < run.size();) {
        const BYTE first = BYTE(run[i]);
        const Utf8Char ch = utf8 ? DecodeUtf8(run.substr(i)) : Utf8Char{first, 1};
        i += std::size_t(ch.size);
        // Characters of code page 1252 come from the table, others from their own cache.
        const int byte = ch.size == 1 ? first : UnicodeToCp1252(ch.codePoint);
        // Skipped before the lookup, since byte - 32 would be a negative index. The pen stays
        // where it is.
        if (byte >= 0 && byte < 32)
            continue;
        const Glyph* other = byte < 0 ? &OtherGlyph(ch.codePoint) : nullptr;
        const MaskImage& mask = other ? other->mask : m_masks[std::size_t(byte - 32)];
        if (mask.GetWidth() > 0)
            mask.DrawColoured(image, pen + (other ? other->offset : m_offsets[std::size_t(byte)]), y, 0, 0,
                              mask.GetWidth(), mask.GetHeight(), colour, kNone);
        // Advances the pen by the same rounded amounts that GetTextWidth adds up in this mode, so
        // glyphs and background stay in step.
        pen += other ? other->advance : m_advances[std::size_t(byte)];
    }
}

int GlyphFont::DrawText(RgbImage& image, int x, int y, const char* text, int count, COLORREF foreground,
                        COLORREF background, BOOL now)
{
    if (text == nullptr || count <= 0)
        return 0;
    // This path draws at once and never uses the batch.
    if (!m_rendered)
        return DrawUncached(image, x, y, text, count, foreground, background);

    const int width = GetTextWidth(text, count);
    // The fill must come before Defer, which draws the previous text: that text's overhang then
    // lands on top of this background.
    if (background != kNone)
        image.Fill(x, y, width, GetHeight(), background);
    GlyphBatch* batch = GlyphBatch::Current();
    if (batch == nullptr || now) {
        // Earlier text goes first, so that the drawing order stays the order of the calls.
        if (batch != nullptr)
            batch->Flush();
        DrawGlyphs(image, x, y, CString(text, count), foreground);
    } else {
        batch->Defer(*this, image, x, y, CString(text, count), foreground);
    }
    return width;
}

void GlyphFont::Flush()
{
    if (GlyphBatch* batch = GlyphBatch::Current())
        batch->Flush();
}

int GlyphFont::DrawUncached(RgbImage& image, int x, int y, const char* text, int count, COLORREF foreground,
                            COLORREF background) const
{
    int advance = 0;
    GlyphCoverage coverage = GlyphCoverage::OfRun(*this, text, count, &advance);
    if (m_oversampled) {
        coverage = coverage.Reduced();
        advance /= 3;
    }
    // With neither colour the call only measures.
    if (foreground == kNone && background == kNone)
        return advance;

    // Coloured text alone may overhang its box; with a background the box is painted exactly.
    const bool textOnly = background == kNone;
    // With advance 10 and coverage from -1 to 12, text alone gets a box 13 wide starting at -1;
    // with a background the box is exactly 0 to 10 and the overhang is cut off.
    const int left = textOnly ? std::min(0, coverage.left) : 0;
    const int right = textOnly ? std::max(advance, coverage.left + coverage.width) : advance;
    AlphaImage alpha(right - left, coverage.height);
    const COLORREF colour = foreground != kNone ? foreground : background;
    BYTE* p = alpha.GetBits();
    for (int row = 0; row < alpha.GetHeight(); ++row)
        for (int column = left; column < right; ++column, p += 4) {
            const int c = column - coverage.left;
            // Pixels of the box beyond the glyphs count as uncovered, so they take the plain
            // background or stay transparent.
            const int m = c >= 0 && c < coverage.width ? coverage.At(c, row) : 0;
            if (foreground != kNone && background != kNone) {
                // With both colours the pixel is opaque and mixed here: coverage 128 between
                // foreground 200 and background 100 gives (25600 + 12700) / 255 = 150.
                p[0] = 255;
                p[1] = BYTE((m * GetBValue(foreground) + (255 - m) * GetBValue(background)) / 255);
                p[2] = BYTE((m * GetGValue(foreground) + (255 - m) * GetGValue(background)) / 255);
                p[3] = BYTE((m * GetRValue(foreground) + (255 - m) * GetRValue(background)) / 255);
            } else {
                // With one colour the coverage itself becomes the alpha, and the choice of draw
                // call below decides whether the text or its surroundings get painted.
                p[0] = BYTE(m);
                p[1] = GetBValue(colour);
                p[2] = GetGValue(colour);
                p[3] = GetRValue(colour);
            }
        }
    if (foreground != kNone)
        alpha.DrawOnto(image, x + left, y, 0, 0, alpha.GetWidth(), alpha.GetHeight());
    else
        alpha.DrawOntoInverse(image, x + left, y, 0, 0, alpha.GetWidth(), alpha.GetHeight());
    return advance;
}
