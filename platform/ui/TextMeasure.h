// TextMeasure: the widths of a font's characters, for controls that place text themselves
// (edits, lists, trees). Measured once per font on the calling thread.
#pragma once

#include "base/Types.h"

struct HFONT__;
typedef HFONT__* HFONT;

struct TextMeasure {
    int widths[256]{};
    int height = 0;   // a line of text
    int ascent = 0;
    int average = 0;  // average character width

    int Width(const char* text, int count) const;
    int Width(char ch) const { return widths[static_cast<unsigned char>(ch)]; }

    static const TextMeasure& For(HFONT font);
};
