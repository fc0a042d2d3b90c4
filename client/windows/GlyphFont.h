// GlyphFont: a font that draws into RGB images by itself. It can render at three times the size
// and scale down for smooth edges (oversampled), and can keep a cache of ready glyph masks and
// advance widths for the characters 32-255, so that measuring and drawing a cell costs a table
// look-up and a small blend; other characters join the cache when first asked for. Codes 0-31
// have no width and draw nothing with the cache. A text that is valid UTF-8 as a whole is its
// UTF-8 characters; any other text is code page 1252, a character a byte.
#pragma once

#include "base/String.h"
#include "gfx/Font.h"
#include "windows/MaskImage.h"

#include <array>
#include <unordered_map>
#include <vector>

class RgbImage;

class GlyphFont : public CFont {
public:
    // size: character height in pixels.
    GlyphFont(LPCTSTR faceName, int size, BOOL oversampled, BOOL italic, BOOL bold, BOOL underline);
    ~GlyphFont() override;
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // Line height: the font's height plus its external leading.
    int GetHeight() const { return m_oversampled ? m_lineHeight / 3 : m_lineHeight; }
    int GetTextWidth(const CString& text) const { return GetTextWidth(text, text.GetLength()); }
    int GetTextWidth(const char* text, int count) const;
    // The advance of one character (0 for codes 0-31 once the cache is rendered), by its code
    // page 1252 byte or by its code point.
    int GetCharWidth(BYTE c) const;
    int GetCodePointWidth(char32_t codePoint) const;

    // Builds the glyph cache once; later calls do nothing.
    void RenderGlyphs();

    // Draws text with its cell's top-left corner at (x, y) of the image and returns its width.
    // Colours are 0x00BBGGRR; background -1 for none. With the cache, inside a GlyphBatch the
    // glyphs are drawn when the next text comes (now: at once); outside one, at once.
    int DrawText(RgbImage& image, int x, int y, const CString& text, COLORREF foreground, COLORREF background,
                 BOOL now = FALSE)
    {
        return DrawText(image, x, y, text, text.GetLength(), foreground, background, now);
    }
    int DrawText(RgbImage& image, int x, int y, const char* text, int count, COLORREF foreground,
                 COLORREF background, BOOL now = FALSE);
    // Draws the text pending in the thread's current batch, if any.
    void Flush();

private:
    friend class GlyphBatch;
    struct Glyph {
        MaskImage mask;
        int advance = 0;
        int offset = 0;  // the mask's first column relative to the pen
    };
    // The glyph made from the bytes of one character.
    Glyph RenderGlyph(const char* bytes, int size) const;
    // A character beyond code page 1252, rendered on first use (up to a bound; past it each
    // time, into a slot that holds it until the next call).
    const Glyph& OtherGlyph(char32_t codePoint) const;
    // Blends the cached glyphs of text in colour, the pen starting at x.
    void DrawGlyphs(RgbImage& image, int x, int y, const CString& text, COLORREF colour) const;
    int DrawUncached(RgbImage& image, int x, int y, const char* text, int count, COLORREF foreground,
                     COLORREF background) const;

    BOOL m_oversampled;
    int m_lineHeight = 0;
    BOOL m_rendered = FALSE;
    std::vector<MaskImage> m_masks;  // characters 32-255
    std::array<int, 256> m_advances{};
    std::array<int, 256> m_offsets{};  // the mask's first column relative to the pen
    mutable std::unordered_map<char32_t, Glyph> m_others;
    mutable Glyph m_scratch;
};
