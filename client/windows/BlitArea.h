// The part of a rectangle copy that lies inside both images: every image blit and blend clips
// through here, on all four sides, so no caller can read or write outside a pixel buffer.
#pragma once

#include <algorithm>

struct BlitArea {
    int x = 0, y = 0;    // destination corner
    int sx = 0, sy = 0;  // source corner
    int width = 0, height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }

    // A copy of width x height pixels from (sx, sy) of a source to (x, y) of a destination,
    // cut to both images. Computed in 64 bits so that extreme arguments cannot overflow.
    static BlitArea Clip(int destWidth, int destHeight, int sourceWidth, int sourceHeight, int x, int y, int sx, int sy,
                         int width, int height)
    {
        BlitArea a;
        long long dx = x, dy = y, fx = sx, fy = sy, w = width, h = height;
        auto cut = [](long long& dest, long long& source, long long& size) {
            const long long shift = std::max({0LL, -dest, -source});
            dest += shift;
            source += shift;
            size -= shift;
        };
        cut(dx, fx, w);
        cut(dy, fy, h);
        w = std::min({w, destWidth - dx, sourceWidth - fx});
        h = std::min({h, destHeight - dy, sourceHeight - fy});
        if (w <= 0 || h <= 0)
            return a;
        a.x = int(dx);
        a.y = int(dy);
        a.sx = int(fx);
        a.sy = int(fy);
        a.width = int(w);
        a.height = int(h);
        return a;
    }
};
