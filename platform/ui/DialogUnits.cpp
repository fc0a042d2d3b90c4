/*
 * Measures a font to get its dialog base units and scales template co-ordinates by them.
 */
#include "ui/DialogUnits.h"

#include "ui/ControlLook.h"
#include "ui/TextMeasure.h"

SIZE DialogBaseUnits(HFONT font)
{
    const TextMeasure& m = TextMeasure::For(font);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int total = m.Width(kLetters, 52);
    // Rounds the average of 52 letters to the nearest pixel: a total of 390 gives 15, then 16 / 2
    // = 8 for an average of 7.5.
    return SIZE{(total / 26 + 1) / 2, m.height};
}

LONG GetDialogBaseUnits()
{
    const SIZE base = DialogBaseUnits(Look::GuiFont());
    return MAKELONG(base.cx, base.cy);
}

int DialogXToPixels(int units, int baseWidth)
{
    // Multiplying first keeps the fraction: 7 units at base 6 give 42 / 4 = 10. The wider type
    // keeps the product from overflowing.
    return int(static_cast<long long>(units) * baseWidth / 4);
}

int DialogYToPixels(int units, int baseHeight)
{
    return int(static_cast<long long>(units) * baseHeight / 8);
}

RECT DialogUnitsToPixels(const RECT& u, SIZE base)
{
    return RECT{DialogXToPixels(u.left, base.cx), DialogYToPixels(u.top, base.cy), DialogXToPixels(u.right, base.cx),
                DialogYToPixels(u.bottom, base.cy)};
}
