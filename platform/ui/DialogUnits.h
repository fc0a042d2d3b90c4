// Dialog units: a quarter of the dialog font's average character width across, an eighth of
// its height down, so that a template keeps its proportions whatever font it is shown in.
#pragma once

#include "base/Types.h"

struct HFONT__;
typedef HFONT__* HFONT;

// The font's base units in pixels: the average width of the letters A-Z and a-z, and the
// height of a line.
SIZE DialogBaseUnits(HFONT font);
// The base units of the controls' default font: MAKELONG(width, height).
LONG GetDialogBaseUnits();
// Dialog units to pixels with the given base units.
RECT DialogUnitsToPixels(const RECT& units, SIZE base);
int DialogXToPixels(int units, int baseWidth);
int DialogYToPixels(int units, int baseHeight);
