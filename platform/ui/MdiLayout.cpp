/*
 * Works out child positions from an area and a count alone, without touching a window. Tiling and
 * cascading return one rectangle per window, or none for a count of zero or less, and the caller
 * pairs them with windows by index. Both cascade forms use CascadeStep, so a new child lines up
 * with an arranged pile.
 */
#include "ui/MdiLayout.h"

#include "ui/NonClient.h"

#include <algorithm>
#include <cmath>

int CascadeStep()
{
    return kCaptionHeight + kCaptionGap + kThickFrame;
}

std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal)
{
    std::vector<RECT> out;
    if (count <= 0)
        return out;
    // Five windows give 3 lanes (the root, 2.24, rounded up), which hold 1, 2 and 2.
    const int lanes = int(std::ceil(std::sqrt(double(count))));
    const int width = area.right - area.left, height = area.bottom - area.top;
    for (int lane = 0; lane < lanes; ++lane) {
        // The first lanes take count / lanes windows, the last count % lanes lanes one more.
        const int inLane = count / lanes + (lane >= lanes - count % lanes ? 1 : 0);
        for (int i = 0; i < inLane; ++i) {
            // Multiplying before dividing makes each lane end where the next starts, so rounding
            // leaves no gap: 100 pixels in 3 lanes split at 33 and 66.
            const int a0 = (horizontal ? height : width) * lane / lanes;
            const int a1 = (horizontal ? height : width) * (lane + 1) / lanes;
            const int b0 = (horizontal ? width : height) * i / inLane;
            const int b1 = (horizontal ? width : height) * (i + 1) / inLane;
            out.push_back(horizontal ? RECT{area.left + b0, area.top + a0, area.left + b1, area.top + a1}
                                     : RECT{area.left + a0, area.top + b0, area.left + a1, area.top + b1});
        }
    }
    return out;
}

std::vector<RECT> CascadeRects(const RECT& area, int count)
{
    std::vector<RECT> out;
    if (count <= 0)
        return out;
    const int step = CascadeStep();
    const int width = area.right - area.left, height = area.bottom - area.top;
    // With a step of 25, ten windows in 400 by 300 would shrink to 175 by 75, so half the area,
    // 200 by 150, is the floor. That leaves 7 places, and the eighth window is back at the top
    // left.
    const int w = std::max(width / 2, width - step * (count - 1));
    const int h = std::max(height / 2, height - step * (count - 1));
    // Places that would push a window out of the area start again at the top.
    const int places = std::max(1, std::min((width - w) / step, (height - h) / step) + 1);
    for (int i = 0; i < count; ++i) {
        const int k = i % places;
        out.push_back(RECT{area.left + k * step, area.top + k * step, area.left + k * step + w, area.top + k * step + h});
    }
    return out;
}

RECT DefaultChildRect(const RECT& area, int existing)
{
    const int step = CascadeStep();
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int w = std::max(1, width * 3 / 4), h = std::max(1, height * 3 / 4);
    const int places = std::max(1, std::min((width - w) / step, (height - h) / step) + 1);
    const int k = std::max(0, existing) % places;
    return RECT{area.left + k * step, area.top + k * step, area.left + k * step + w, area.top + k * step + h};
}
