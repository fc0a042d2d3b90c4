// CFont: a logical font (LOGFONT) realised on an installed face. Heights are in pixels: negative
// for the character height, positive for the cell height. Besides drawing through a device
// context, a font gives single characters as coverage masks for code that caches its own glyphs.
#pragma once

#include "base/String.h"
#include "gfx/GdiObject.h"
#include "gfx/GdiTypes.h"

#include <memory>
#include <vector>

class CDC;
class FontFace;

// One character as 8-bit coverage, placed relative to the pen at the top of the text cell.
struct GlyphMask {
    int advance = 0;  // pen movement
    int originX = 0;  // column 0 relative to the pen (negative for a left overhang)
    int originY = 0;  // row 0 relative to the cell's top
    int width = 0;
    int height = 0;
    std::vector<BYTE> coverage;  // width x height, rows top down, 0 (none) to 255 (full)
};

class FontData : public GdiObjectData {
public:
    explicit FontData(const LOGFONT& logFont);
    int Describe(int size, LPVOID buffer) const override;

    const LOGFONT& LogFont() const { return m_logFont; }
    FontFace& Face() const { return *m_face; }
    const TEXTMETRIC& Metrics() const { return m_metrics; }
    bool Underline() const { return m_logFont.lfUnderline != 0; }
    bool StrikeOut() const { return m_logFont.lfStrikeOut != 0; }

private:
    LOGFONT m_logFont;
    std::shared_ptr<FontFace> m_face;
    TEXTMETRIC m_metrics{};
};

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // Size in tenths of a point at the display's 96 dots per inch; the device context is accepted
    // for compatibility.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);

    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    int GetLogFont(LOGFONT* logFont) const;

    // The font's own metrics and glyphs, without a device context. FALSE when no font is held.
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    BOOL GetGlyphMask(BYTE ch, GlyphMask* mask) const;
    // Any character, by its code point.
    BOOL GetCharGlyphMask(char32_t codePoint, GlyphMask* mask) const;

    FontData* Font() const { return static_cast<FontData*>(m_data.get()); }
};
