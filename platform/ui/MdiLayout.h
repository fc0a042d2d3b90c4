// Where MDI children go: tiled, cascaded, or placed by default. Pure arithmetic on rectangles in
// the MDI client's co-ordinates. Internal to the window manager.
#pragma once

#include "ui/Messages.h"

#include <vector>

// Each window's rectangle, in the order given (the active one first): side by side in columns
// (MDITILE_VERTICAL) or stacked in rows (MDITILE_HORIZONTAL), later columns (rows) taking the
// extra windows when they do not share out evenly.
std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal);
// Each window's rectangle, from the bottom of the pile to the top: stepped down and right so
// that every caption shows.
std::vector<RECT> CascadeRects(const RECT& area, int count);
// The rectangle a new child gets when it asks for none: the next cascade place, three quarters
// of the area in size.
RECT DefaultChildRect(const RECT& area, int existing);
// The distance between cascaded windows: a caption and a frame.
int CascadeStep();
