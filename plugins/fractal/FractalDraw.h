// Fractal's pictures, drawn into a plug-in bitmap: Mandelbrot, Newton-Raphson (roots of
// z^4 - 1) and the Koch snowflake, with the view arithmetic of zooming. Drawing stops early,
// between columns or Koch levels, once stop is set.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace fractal {

enum Kind { Mandelbrot = 0, Newton = 1, Koch = 2 };

struct Canvas {
    int width;
    int height;
    int bytesPerRow;
    unsigned char* pixels;  // blue, green, red; rows top-down
};

struct View {
    double scale;  // width of the shown square of the plane
    double centreX;
    double centreY;
};

View InitialView(Kind kind);
// Mandelbrot and Newton-Raphson: the plane point of a pixel.
double PlaneX(const View& view, int px, int width);
double PlaneY(const View& view, int py, int height);
// The hypotenuse as max x sqrt(1 + (min/max)^2).
double Magnitude(double re, double im);

// Escape count 0..31 and the root index 0..3 (1, i, -1, -i) with its step count.
int MandelbrotCount(double cx, double cy);
void NewtonRoot(double x, double y, int* root, int* steps);
int KochDepth(double scale);

// refresh is called after every 20th column and once at the end (Koch: once at the end).
using Refresh = std::function<void()>;
void Draw(Kind kind, const Canvas& canvas, const View& view, const std::atomic<bool>& stop, const Refresh& refresh);
void DrawLine(const Canvas& canvas, double x1, double y1, double x2, double y2, unsigned char red,
              unsigned char green, unsigned char blue);

// A left click (zoomIn) or right click at (x, y): the quick preview into the canvas and the new view.
void ZoomPreview(const Canvas& canvas, int x, int y, bool zoomIn);
View Zoomed(const View& view, int x, int y, int width, int height, bool zoomIn);

}  // namespace fractal
