/*
 * Measures text from a table of 256 widths per font, with a small side table for characters
 * outside code page 1252. For finds or builds the entry for a font; Width walks the text through
 * CharAt. The cache belongs to one thread, which is why const methods may add to m_others without
 * a lock.
 */
#include "ui/TextMeasure.h"

#include "base/Utf8.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/DC.h"
#include "gfx/Font.h"
#include "gfx/FontFace.h"
#include "ui/ClientDC.h"
#include "ui/ControlLook.h"

#include <map>
#include <memory>
#include <string>

int TextMeasure::Width(const char* text, int count) const
{
    const std::string_view all(text, std::size_t(std::max(count, 0)));
    // Decided once for the whole text: a single bad sequence makes every byte count as a code page
    // 1252 character.
    const bool utf8 = IsValidUtf8(all);
    int width = 0;
    for (std::size_t i = 0; i < all.size();) {
        int size = 1;
        width += CharAt(all, i, utf8, &size);
        i += std::size_t(size);
    }
    return width;
}

// The position must lie inside the text. ASCII bytes skip decoding. An é in UTF-8 takes two bytes
// but is found in code page 1252, so its width is widths[0xE9].
int TextMeasure::CharAt(std::string_view text, std::size_t at, bool utf8, int* size) const
{
    const Utf8Char ch = ShownChar(text.substr(at), utf8 && static_cast<unsigned char>(text[at]) >= 0x80);
    *size = ch.size;
    if (ch.size == 1)
        return Width(text[at]);
    const int byte = UnicodeToCp1252(ch.codePoint);
    if (byte >= 0)
        return widths[byte];
    auto it = m_others.find(ch.codePoint);
    if (it != m_others.end())
        return it->second;
    // The slow path: the font is built again from its description, as the caller's handle may be
    // gone by now.
    CFont font;
    font.CreateFontIndirect(&m_font);
    const int width = font.Font()->Face().GetCharGlyph(ch.codePoint).advance;
    // Text from outside may hold any number of characters; only so many are kept.
    if (m_others.size() < FontFace::MaxKeptGlyphs)
        m_others.emplace(ch.codePoint, width);
    return width;
}

const TextMeasure& TextMeasure::For(HFONT font)
{
    if (!font)
        font = Look::GuiFont();
    // Keyed by what the font is, not its handle: a handle may come back for another font.
    LOGFONT logFont{};
    GetObject(reinterpret_cast<HGDIOBJ>(font), sizeof logFont, &logFont);
    const std::string key(reinterpret_cast<const char*>(&logFont), sizeof logFont);
    thread_local std::map<std::string, std::unique_ptr<TextMeasure>> cache;
    // The map holds pointers, so the reference handed out stays good when more fonts are added,
    // until the thread ends.
    std::unique_ptr<TextMeasure>& slot = cache[key];
    if (!slot) {
        slot = std::make_unique<TextMeasure>();
        slot->m_font = logFont;
        CClientDC dc(nullptr);
        dc.SelectObject(reinterpret_cast<HGDIOBJ>(font));
        dc.GetCharWidth(0, 255, slot->widths);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        slot->height = metrics.tmHeight;
        slot->ascent = metrics.tmAscent;
        slot->average = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 6;
    }
    return *slot;
}
