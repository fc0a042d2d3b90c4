// CSchemeColourMap: the 16 colours that the text colour codes 0 to 15 stand for.
#pragma once

#include "base/Types.h"

class CSchemeColourMap {
public:
    CSchemeColourMap();

    // index 0 to 15; the low four bits are used.
    COLORREF GetColour(int index) const { return m_colours[index & 15]; }
    void SetColour(int index, COLORREF colour) { m_colours[index & 15] = colour; }

    friend bool operator==(const CSchemeColourMap&, const CSchemeColourMap&) = default;

private:
    COLORREF m_colours[16];
};
