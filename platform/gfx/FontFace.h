// FontFace: a font file opened at one size through FreeType, with its metrics and a cache of
// glyphs: the 256 of code page 1252 and any other character asked for, each rasterised once to
// anti-aliased coverage, or to coverage of only 0 and 255 for a face without smoothing. Faces are shared by every font object that asks
// for the same file, size, style and smoothing. Thread-safe.
#pragma once

#include "base/Types.h"
#include "gfx/FontMatch.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct Glyph {
    int advance = 0;  // pen movement in pixels
    int left = 0;     // column 0 relative to the pen
    int top = 0;      // row 0 above the baseline (rows below it are negative)
    int width = 0;
    int height = 0;
    std::vector<BYTE> coverage;  // width x height, rows top down, 0-255
};

struct FaceKey {
    FontFile file;
    int size64 = 0;      // character height in 1/64 pixel
    int cellHeight = 0;  // cell height asked for, 0 when the character height was
    bool mono = false;   // glyphs hinted and drawn without smoothing
    friend bool operator<(const FaceKey& a, const FaceKey& b);
};

class FontFace {
public:
    // The shared face for a key; never null (a face whose file cannot be opened draws nothing
    // but still has sound metrics).
    static std::shared_ptr<FontFace> Get(const FaceKey& key);

    explicit FontFace(const FaceKey& key);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int Height() const { return m_ascent + m_descent; }
    int CharacterHeight() const { return m_characterHeight; }
    int ExternalLeading() const { return m_externalLeading; }
    int AverageWidth() const { return m_averageWidth; }
    int MaxWidth() const { return m_maxWidth; }
    bool FixedPitch() const { return m_fixedPitch; }
    bool Loaded() const { return m_face != nullptr; }
    // Cell height (ascent + descent) per pixel of character height, unrounded.
    double CellRatio() const { return m_cellRatio; }
    // Under- and strike-out lines: top row relative to the baseline (positive downwards), thickness.
    int UnderlineOffset() const { return m_underlineOffset; }
    int StrikeOffset() const { return m_strikeOffset; }
    int LineThickness() const { return m_lineThickness; }

    // The glyph of a code page 1252 character; rendered on first use, then kept unchanged for the
    // face's lifetime (so the reference stays valid while the face is held).
    const Glyph& GetGlyph(BYTE ch);
    int Advance(BYTE ch) { return GetGlyph(ch).advance; }
    // The glyph of any character, kept the same way up to MaxKeptGlyphs of them (text from
    // outside may hold any number); past that, rendered each time into a slot of the calling
    // thread that holds it until that thread's next call.
    const Glyph& GetCharGlyph(char32_t codePoint);
    static constexpr std::size_t MaxKeptGlyphs = 4096;

private:
    Glyph Render(char32_t codePoint);

    std::mutex m_mutex;  // the FreeType face is not thread-safe
    struct FT_FaceRec_* m_face = nullptr;
    FaceKey m_key;
    int m_ascent = 0, m_descent = 0, m_characterHeight = 0, m_externalLeading = 0;
    int m_averageWidth = 0, m_maxWidth = 0;
    int m_underlineOffset = 0, m_strikeOffset = 0, m_lineThickness = 1;
    bool m_fixedPitch = false;
    double m_cellRatio = 1.15;
    std::array<std::atomic<Glyph*>, 256> m_glyphs{};
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_others;  // under m_mutex
};
