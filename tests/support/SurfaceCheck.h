// Reading back drawn images in tests: where the ink is, how many pixels have a colour.
#pragma once

#include "gfx/Surface.h"

#include <ostream>

// The smallest rectangle holding every pixel that is not the background colour; all zero when
// there is none.
RECT InkBounds(const Surface& image, COLORREF background);
// Pixels of exactly that colour, in the whole image or inside area.
int CountPixels(const Surface& image, COLORREF colour);
int CountPixels(const Surface& image, COLORREF colour, const RECT& area);
// Pixels that are neither of the two colours: the blended edges of anti-aliased drawing.
int CountBlended(const Surface& image, COLORREF a, COLORREF b);

// Lets test frameworks print rectangles.
std::ostream& operator<<(std::ostream& os, const RECT& r);
