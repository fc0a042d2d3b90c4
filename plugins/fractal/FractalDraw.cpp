/*
 * Turns a kind and a view into 3-byte pixels in a buffer the caller owns. Mandelbrot and Newton
 * pictures compute a colour per pixel, column by column, while Koch clears the buffer and draws
 * lines recursively, skipping triangles out of sight. On a zoom, ZoomPreview rescales the old
 * pixels and Zoomed works out the view for the next Draw, so the two must agree on where the
 * clicked point lands. Nothing here locks the pixels: a running Draw has to be stopped and joined
 * before ZoomPreview is called.
 */
#include "FractalDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace fractal {

namespace {

// Bytes lie in blue, green, red order, the reverse of DrawLine's arguments. Bounds are not
// checked, so callers must pass coordinates inside the canvas.
void Put(const Canvas& canvas, int x, int y, unsigned char blue, unsigned char green, unsigned char red)
{
    unsigned char* p = canvas.pixels + std::size_t(y) * std::size_t(canvas.bytesPerRow) + std::size_t(3 * x);
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

// Wraps rather than clamps: 256 gives 0 and -1 gives 255. Pixel counts end at 31, where 8 * 31 =
// 248 still fits, but Koch shades do wrap from level 16 on.
unsigned char Byte(int value)
{
    return static_cast<unsigned char>(value & 0xFF);
}

// Columns in 8 interleaved passes, so that the whole picture shows early.
template <typename Pixel>
void DrawColumns(const Canvas& canvas, const std::atomic<bool>& stop, const Refresh& refresh, Pixel pixel)
{
    // Counts across passes, so a refresh follows every 20th column whichever pass it falls in.
    // Pass 0 draws columns 0, 8, 16 and so on, pass 1 draws 1, 9, 17.
    int columns = 0;
    for (int pass = 0; pass < 8; ++pass) {
        for (int px = pass; px < canvas.width; px += 8) {
            // A stop leaves the picture part drawn and skips the final refresh. Relaxed order is
            // enough, since the flag carries no other data.
            if (stop.load(std::memory_order_relaxed))
                return;
            for (int py = 0; py < canvas.height; ++py)
                pixel(px, py);
            if (++columns % 20 == 0 && refresh)
                refresh();
        }
    }
    if (refresh)
        refresh();
}

struct KochDrawing {
    const Canvas& canvas;
    const View& view;
    const std::atomic<bool>& stop;
    int depth;

    // Koch coordinates are twice the view's plane coordinates, hence 2 * centre. With scale 2,
    // centre 0 and width 400, vx = 1 lands on pixel 300, the column PlaneX maps to 0.5.
    double PixelX(double vx) const { return ((vx - 2 * view.centreX) / view.scale + 1) * canvas.width / 2; }
    double PixelY(double vy) const { return ((vy - 2 * view.centreY) / view.scale + 1) * canvas.width / 2; }

    void Edge(double ax, double ay, double bx, double by, unsigned char red, unsigned char green,
              unsigned char blue) const
    {
        DrawLine(canvas, PixelX(ax), PixelY(ay), PixelX(bx), PixelY(by), red, green, blue);
    }

    // Whether the disc of a level's triangle, which holds all it and its children draw, meets
    // the picture: a deep view skips the many parts that lie outside.
    bool Visible(double cx, double cy, double r) const
    {
        // A child's centre lies 2/3 r out and its radius is r/3, so it reaches exactly r and the
        // disc still holds it. The 2 extra pixels leave room for rounding.
        const double x = PixelX(cx), y = PixelY(cy), radius = r / view.scale * canvas.width / 2 + 2;
        return x + radius >= 0 && y + radius >= 0 && x - radius <= canvas.width && y - radius <= canvas.height;
    }

    void Level(int level, double cx, double cy, double a) const
    {
        if (level >= depth || stop.load(std::memory_order_relaxed))
            return;
        const double r = std::pow(1.0 / 3.0, level);
        if (!Visible(cx, cy, r))
            return;
        const double angles[3] = {a, a + 2.0943951026666667, a + 4.1887902053333335};
        double vx[3], vy[3];
        for (int i = 0; i < 3; ++i) {
            vx[i] = cx + r * std::cos(angles[i]);
            vy[i] = cy + r * std::sin(angles[i]);
        }
        const auto shade = Byte(16 * level), light = Byte(255 - 16 * level);
        // Sets a child of a third the size on the middle of an edge. The rotations passed below
        // point its vertex 1 outwards, which puts its edge from vertex 2 to vertex 0 on the
        // parent's edge; changing an angle alone breaks that.
        auto child = [&](double direction, double rotation) {
            Level(level + 1, cx + r * 0.6666666666666 * std::cos(direction),
                  cy + r * 0.66666666666 * std::sin(direction), rotation);
        };
        Edge(vx[0], vy[0], vx[1], vy[1], shade, light, 255);
        child(a + 1.0471975513333334, a - 1.0471975513333334);
        // The edge from vertex 2 to vertex 0 lies on the parent's edge: it stays undrawn below level 0.
        Edge(vx[1], vy[1], vx[2], vy[2], shade, light, 0);
        child(a + 3.141592654, a + 1.0471975513333334);
        if (level == 0) {
            Edge(vx[2], vy[2], vx[0], vy[0], shade, light, 0);
            child(a + 5.235987756666667, a + 3.141592654);
        }
    }
};

bool Inside(double x, double y, const Canvas& canvas)
{
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

// Whether segments p1-p2 and q1-q2 meet.
bool Crosses(double p1x, double p1y, double p2x, double p2y, double q1x, double q1y, double q2x, double q2y)
{
    auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double d = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (d > 0) - (d < 0);
    };
    return side(p1x, p1y, p2x, p2y, q1x, q1y) * side(p1x, p1y, p2x, p2y, q2x, q2y) <= 0 &&
           side(q1x, q1y, q2x, q2y, p1x, p1y) * side(q1x, q1y, q2x, q2y, p2x, p2y) <= 0;
}

}  // namespace

View InitialView(Kind kind)
{
    return kind == Mandelbrot ? View{3.2, -0.3, 0} : View{2.0, 0, 0};
}

double PlaneX(const View& view, int px, int width)
{
    // A scale of 3.2 about -0.3 at width 400 puts column 0 at -1.9 and column 200 at -0.3.
    return (double(px) / width - 0.5) * view.scale + view.centreX;
}

double PlaneY(const View& view, int py, int height)
{
    return (double(py) / height - 0.5) * view.scale + view.centreY;
}

double Magnitude(double re, double im)
{
    const double a = std::fabs(re), b = std::fabs(im);
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    // Taking the larger part out keeps the squares from overflowing or vanishing; the zero tests
    // above prevent 0 / 0.
    const double big = std::max(a, b), small = std::min(a, b);
    return big * std::sqrt(1 + (small / big) * (small / big));
}

int MandelbrotCount(double cx, double cy)
{
    double zr = 0, zi = 0;
    for (int i = 0; i <= 30; ++i) {
        // Held in r because the next line still needs the old zr.
        const double r = zr * zr - zi * zi + cx;
        zi = 2 * zr * zi + cy;
        zr = r;
        // |z| > 64, without the root.
        if (zr * zr + zi * zi > 4096)
            return i;
    }
    return 31;
}

// Newton's iteration for z^4 = 1. Steps is 0 when the first update already converges, as from z =
// 1, and 31 when none of the 31 updates does.
void NewtonRoot(double x, double y, int* root, int* steps)
{
    static const double roots[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    double zr = x, zi = y;
    int n = 0;
    // z^3 and z^4 by multiplication: the polar form's pow, atan2, cos and sin cost far more.
    auto powers = [](double re, double im, double* p3r, double* p3i, double* p4r, double* p4i) {
        const double sr = re * re - im * im, si = 2 * re * im;
        *p3r = sr * re - si * im;
        *p3i = sr * im + si * re;
        *p4r = sr * sr - si * si;
        *p4i = 2 * sr * si;
    };
    for (;;) {
        double p4r, p4i, p3r, p3i;
        powers(zr, zi, &p3r, &p3i, &p4r, &p4i);
        // (z^4 - 1) times the reciprocal of 4 z^3.
        const double dr = 4 * p3r, di = 4 * p3i, norm = dr * dr + di * di;
        const double rr = dr / norm, ri = -di / norm;
        const double nr = p4r - 1, ni = p4i;
        zr -= nr * rr - ni * ri;
        zi -= nr * ri + ni * rr;
        double f3r, f3i, f4r, f4i;
        powers(zr, zi, &f3r, &f3i, &f4r, &f4i);
        if (Magnitude(f4r - 1, f4i) < 0.0001)
            break;
        if (++n > 30)
            break;
    }
    // Root 0 stands when no distance compares smaller: at z = 0 the iterate is not a number.
    int nearest = 0;
    double best = 999999999.0;
    for (int i = 0; i < 4; ++i) {
        const double distance = Magnitude(zr - roots[i][0], zi - roots[i][1]);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    *root = nearest;
    *steps = n;
}

int KochDepth(double scale)
{
    // Each halving of the scale adds a level: scale 2 gives 3 levels, scale 1 gives 4. At large
    // scales the result is 0 or less, and Level then draws nothing.
    return std::min(int(std::log(scale) / std::log(0.5) + 4), 20);
}

void Draw(Kind kind, const Canvas& canvas, const View& view, const std::atomic<bool>& stop, const Refresh& refresh)
{
    switch (kind) {
    case Mandelbrot:
        DrawColumns(canvas, stop, refresh, [&](int px, int py) {
            const int n = MandelbrotCount(PlaneX(view, px, canvas.width), PlaneY(view, py, canvas.height));
            Put(canvas, px, py, Byte(8 * n), Byte(255 - 8 * n), Byte(255 - 8 * n));
        });
        break;
    case Newton:
        DrawColumns(canvas, stop, refresh, [&](int px, int py) {
            int root = 0, n = 0;
            NewtonRoot(PlaneX(view, px, canvas.width), PlaneY(view, py, canvas.height), &root, &n);
            const unsigned char t = Byte(255 - 8 * n);
            static const unsigned char masks[4][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}};  // b, g, r
            // The root picks the hue and the step count dims it: z = 1 gives full red, 31 steps
            // leave 7.
            Put(canvas, px, py, masks[root][0] * t, masks[root][1] * t, masks[root][2] * t);
        });
        break;
    case Koch: {
        for (int y = 0; y < canvas.height; ++y)
            std::memset(canvas.pixels + std::size_t(y) * std::size_t(canvas.bytesPerRow), 0, std::size_t(3 * canvas.width));
        const KochDrawing koch{canvas, view, stop, KochDepth(view.scale)};
        koch.Level(0, 0, 0, 0);
        if (refresh && !stop.load())
            refresh();
        break;
    }
    }
}

void DrawLine(const Canvas& canvas, double x1, double y1, double x2, double y2, unsigned char red,
              unsigned char green, unsigned char blue)
{
    const double w = canvas.width, h = canvas.height;
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 > w && x2 > w) || (y1 > h && y2 > h))
        return;
    if (!Inside(x1, y1, canvas) && !Inside(x2, y2, canvas)) {
        const double right = w - 1, bottom = h - 1;
        if (!Crosses(x1, y1, x2, y2, 0, 0, right, 0) && !Crosses(x1, y1, x2, y2, right, 0, right, bottom) &&
            !Crosses(x1, y1, x2, y2, right, bottom, 0, bottom) && !Crosses(x1, y1, x2, y2, 0, bottom, 0, 0))
            return;
    }
    // Walking the longer axis moves the other coordinate by at most 1 a step, so the line has no
    // gaps.
    const bool alongX = std::fabs(x2 - x1) > std::fabs(y2 - y1);
    double a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2, b1 = alongX ? y1 : x1, b2 = alongX ? y2 : x2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const double slope = a2 == a1 ? 0 : (b2 - b1) / (a2 - a1);
    // Steps that fall outside the buffer along the long axis draw nothing: start at its edge.
    const double limit = alongX ? w : h;
    // Whole steps only, which keeps the sampling points: from -1000.5 the walk starts at -0.5 and
    // first draws at 0.5.
    const double skip = a1 < 0 ? std::floor(-a1) : 0;
    for (double a = a1 + skip; a <= a2 && a < limit; a += 1) {
        const double b = b1 + (a - a1) * slope;
        const double x = alongX ? a : b, y = alongX ? b : a;
        // Tested before the cast, which would turn -0.5 into column 0.
        if (Inside(x, y, canvas))
            Put(canvas, int(x), int(y), blue, green, red);
    }
}

void ZoomPreview(const Canvas& canvas, int x, int y, bool zoomIn)
{
    const std::size_t size = std::size_t(canvas.bytesPerRow) * std::size_t(canvas.height);
    // A separate buffer, because source and target pixels overlap. Its zeros stay as black where a
    // zoom out finds no source.
    std::vector<unsigned char> scratch(size, 0);
    const Canvas preview{canvas.width, canvas.height, canvas.bytesPerRow, scratch.data()};
    for (int k = 0; k < canvas.height; ++k) {
        for (int j = 0; j < canvas.width; ++j) {
            // The middle column shows the clicked one. For a click at 300 of 400, zooming in
            // spreads columns 200 to 399 over the width; zooming out starts at -100, so the first
            // 50 columns stay black.
            const int sx = zoomIn ? x + j / 2 - canvas.width / 4 : x + 2 * j - canvas.width;
            const int sy = zoomIn ? y + k / 2 - canvas.height / 4 : y + 2 * k - canvas.height;
            if (sx < 0 || sy < 0 || sx >= canvas.width || sy >= canvas.height)
                continue;
            const unsigned char* from = canvas.pixels + std::size_t(sy) * std::size_t(canvas.bytesPerRow) + 3 * std::size_t(sx);
            Put(preview, j, k, from[0], from[1], from[2]);
        }
    }
    std::memcpy(canvas.pixels, scratch.data(), size);
}

View Zoomed(const View& view, int x, int y, int width, int height, bool zoomIn)
{
    View next = view;
    // The clicked point becomes the centre, measured with the old scale. From scale 2 about 0, a
    // click at 300 of 400 gives centre 0.5 and, zooming in, scale 1: the range 0 to 1 that
    // ZoomPreview has just enlarged.
    next.centreX = view.centreX + (double(x) / width - 0.5) * view.scale;
    next.centreY = view.centreY + (double(y) / height - 0.5) * view.scale;
    next.scale = view.scale * (zoomIn ? 0.5 : 2);
    return next;
}

}  // namespace fractal
