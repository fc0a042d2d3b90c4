// Document windows that return to the place they had in an earlier session.
#pragma once

#include "base/Types.h"

class CPlumWnd;
class CWnd;

// A saved rectangle fitted into an MDI client of width x height: one whose left (top) edge lies
// within 50 pixels of the far side or beyond is moved so that the edge is 100 pixels in, and its
// right (bottom) edge is then held inside the client.
RECT FitSavedRect(RECT rect, int width, int height);

// The window's frame in its parent's client coordinates.
RECT RectInParent(const CWnd& window);

// Moves a child window so that its frame lies exactly on rect (the parent's client coordinates):
// where the frame lands away from what was asked, it is moved on by the difference.
void MoveExactly(CWnd& window, const RECT& rect);
