// TextMeasure: the widths of a font's characters, for controls that place text themselves
// (edits, lists, trees). Measured once per font on the calling thread; characters beyond code
// page 1252 when they are first asked for.
#pragma once

#include "base/Types.h"
#include "gfx/GdiTypes.h"

#include <string_view>
#include <unordered_map>

struct HFONT__;
typedef HFONT__* HFONT;

struct TextMeasure {
    int widths[256]{};
    int height = 0;   // a line of text
    int ascent = 0;
    int average = 0;  // average character width

    // The text's width: its UTF-8 characters when it is valid UTF-8 as a whole, else code page
    // 1252 bytes.
    int Width(const char* text, int count) const;
    int Width(char ch) const { return widths[static_cast<unsigned char>(ch)]; }
    // The width of the character at text[at], read as UTF-8 (utf8) or code page 1252; size
    // receives the bytes it takes.
    int CharAt(std::string_view text, std::size_t at, bool utf8, int* size) const;

    static const TextMeasure& For(HFONT font);

private:
    LOGFONT m_font{};
    mutable std::unordered_map<char32_t, int> m_others;
};
