/*
 * Sets the default text colours, white at 0 and black at 1, which stand until SetColour replaces
 * them.
 */
#include "schemes/SchemeColourMap.h"

CSchemeColourMap::CSchemeColourMap()
    : m_colours{RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 127),     RGB(0, 147, 0),
                RGB(252, 0, 0),     RGB(127, 0, 0),   RGB(156, 0, 156),   RGB(252, 127, 0),
                RGB(252, 252, 0),   RGB(0, 252, 0),   RGB(0, 147, 147),   RGB(0, 252, 252),
                RGB(0, 0, 252),     RGB(252, 0, 252), RGB(127, 127, 127), RGB(210, 210, 210)}
{
}
