// Where the arrows, track and thumb of a scroll bar lie, and the position a thumb place stands
// for. Internal to the window manager.
#pragma once

#include "ui/WindowTable.h"

struct ScrollBarParts {
    bool vertical = true;
    RECT up{};     // the arrow at the top (left)
    RECT down{};   // the arrow at the bottom (right)
    RECT track{};  // between the arrows
    RECT thumb{};  // empty when there is nothing to scroll
};

ScrollBarParts LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state, bool tracking);
// The highest position the thumb can reach: max - page + 1 (max without a page).
int ScrollLimit(const ScrollBarState& state);
// The position for the thumb's leading edge at `start` (along the bar, window co-ordinates).
int ScrollPosForThumb(const ScrollBarParts& parts, const ScrollBarState& state, int start);
