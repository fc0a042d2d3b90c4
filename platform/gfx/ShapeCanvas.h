// ShapeCanvas: a coverage mask built from filled shapes, sampled 4 x 4 per pixel for smooth edges.
// The built-in cursors and icons are drawn with it.
#pragma once

#include "base/Types.h"
#include "gfx/Icon.h"

#include <vector>

class ShapeCanvas {
public:
    struct Pt {
        double x, y;
    };

    ShapeCanvas(int width, int height);

    // Each shape is added to the mask, or cut out of it when add is false. Co-ordinates are in
    // pixels: (0, 0) is the top-left corner of the first pixel.
    void Polygon(const std::vector<Pt>& points, bool add = true);
    void Rect(double left, double top, double right, double bottom, bool add = true);
    void Circle(double cx, double cy, double radius, bool add = true);
    // A straight stroke of the given width with flat ends.
    void Stroke(Pt from, Pt to, double width, bool add = true);
    // A ring segment between two radii, angles in degrees clockwise from the right.
    void Arc(double cx, double cy, double inner, double outer, double fromDegrees, double toDegrees, bool add = true);

    // The shape widened by radius pixels in every direction (an outline goes under it).
    ShapeCanvas Grown(double radius) const;
    BYTE Coverage(int x, int y) const;
    // Lays the colour over the picture where the shape is (straight alpha "over").
    void PaintOnto(IconImage& picture, COLORREF colour) const;

private:
    static constexpr int kScale = 4;
    int m_width, m_height;
    std::vector<BYTE> m_samples;  // (width x 4) x (height x 4), 0 or 1
};
