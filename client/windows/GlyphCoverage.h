// GlyphCoverage: the coverage of a run of characters in a font, built from the font's glyph
// masks (underline included) and, for an oversampled font, reduced by 3 in both directions with
// the 3 x 3 weights 28 28 28 / 28 31 28 / 28 28 28 (all nine: 255).
#pragma once

#include "base/Types.h"

#include <vector>

class CFont;

struct GlyphCoverage {
    int left = 0;    // column 0 relative to the pen at the start of the run
    int width = 0;
    int height = 0;  // rows from the top of the text cell
    std::vector<BYTE> bits;

    BYTE At(int column, int row) const { return bits[std::size_t(row) * std::size_t(width) + std::size_t(column)]; }

    // count bytes of text at the font's own size (its UTF-8 characters when the bytes are valid
    // UTF-8, else code page 1252 ones); advance receives the pen movement.
    static GlyphCoverage OfRun(const CFont& font, const char* text, int count, int* advance);
    // The same reduced by 3 (columns aligned to the pen, rows to the cell's top).
    GlyphCoverage Reduced() const;
    // Cut to the columns that have any coverage; no columns when there is none.
    GlyphCoverage Trimmed() const;
};
