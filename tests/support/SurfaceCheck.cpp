/*
 * Walks a surface with GetPixel to find the box around its drawn pixels or to count pixels by
 * colour, and prints rectangles for test messages.
 */
#include "support/SurfaceCheck.h"

#include <algorithm>

RECT InkBounds(const Surface& image, COLORREF background)
{
    // Starts inside out, so the first ink pixel sets all four sides. A single ink pixel at (3, 5)
    // gives (3, 5)-(4, 6), as right and bottom lie one past the last pixel.
    RECT r{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    // Without ink, left is still the width and right still 0, which this test turns into the
    // all-zero rectangle.
    return r.left < r.right ? r : RECT{0, 0, 0, 0};
}

int CountPixels(const Surface& image, COLORREF colour) { return CountPixels(image, colour, image.Bounds()); }

int CountPixels(const Surface& image, COLORREF colour, const RECT& area)
{
    int n = 0;
    // The area is clipped to the image, so parts of it that lie outside add nothing.
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, image.Height()); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, image.Width()); ++x)
            n += image.GetPixel(x, y) == colour;
    return n;
}

int CountBlended(const Surface& image, COLORREF a, COLORREF b)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const COLORREF c = image.GetPixel(x, y);
            n += c != a && c != b;
        }
    return n;
}

std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
