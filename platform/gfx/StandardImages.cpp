// The standard cursors and icons, drawn in code: cursors are white or black shapes with a one-pixel
// outline of the other colour, icons are 32 x 32 pictures in a few flat colours.
#include "gfx/Icon.h"
#include "gfx/ShapeCanvas.h"

#include <cmath>
#include <map>
#include <mutex>

namespace {

constexpr int kCursorSize = 32;
constexpr int kIconSize = 32;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using Pt = ShapeCanvas::Pt;

IconImage Blank(int size) { return IconImage{Surface(size, size), std::vector<BYTE>(std::size_t(size) * size)}; }

// A shape in one colour with an outline in the other.
IconImage Outlined(const ShapeCanvas& shape, COLORREF fill, COLORREF outline)
{
    IconImage picture = Blank(kCursorSize);
    // The widened shape goes down first and the shape itself on top, so the outline colour stays
    // visible only in the rim of one pixel. In the other order the outline would cover the fill.
    shape.Grown(1.0).PaintOnto(picture, outline);
    shape.PaintOnto(picture, fill);
    return picture;
}

// An arrow with a head at each end, centred on (cx, cy), along the given angle.
void DoubleArrow(ShapeCanvas& canvas, double cx, double cy, double degrees, double half = 10, double head = 5,
                 double headHalf = 4.5, double shaftHalf = 1.5)
{
    const double a = degrees * std::acos(-1.0) / 180;
    // u runs along the shaft and v across it. As y grows downwards, a positive angle turns
    // clockwise: at 45 degrees, about (11, 11) with half 10, the tips land near (18.1, 18.1) and
    // (3.9, 3.9).
    const Pt u{std::cos(a), std::sin(a)}, v{-std::sin(a), std::cos(a)};
    auto at = [&](double along, double across) { return Pt{cx + u.x * along + v.x * across, cy + u.y * along + v.y * across}; };
    // The ten points follow the edge in order, from one tip along one side to the other tip and
    // back. With the defaults the heads are 9 wide and the shaft 3, running from -5 to 5.
    canvas.Polygon({at(half, 0), at(half - head, headHalf), at(half - head, shaftHalf), at(-half + head, shaftHalf),
                    at(-half + head, headHalf), at(-half, 0), at(-half + head, -headHalf), at(-half + head, -shaftHalf),
                    at(half - head, -shaftHalf), at(half - head, -headHalf)});
}

struct Cursor {
    IconImage picture;
    POINT hotSpot;
};

// An id with no case gives an empty picture, which Lookup reads as no such cursor. The parts of a
// cursor's body are gathered in one mask before Outlined runs, so no outline shows between them.
Cursor MakeCursor(int id)
{
    ShapeCanvas s(kCursorSize, kCursorSize);
    switch (id) {
    case 32512: {  // arrow
        s.Polygon({{1, 1}, {1, 17}, {5, 13}, {8, 19.5}, {10.2, 18.5}, {7.2, 12}, {12, 12}});
        return {Outlined(s, kWhite, kBlack), {1, 1}};
    }
    case 32513: {  // text beam
        // The stem is column 7, rows 3 to 15, and the bars lie on rows 2 and 16, which puts hot
        // spot row 9 halfway down.
        s.Rect(7, 3, 8, 16);
        s.Rect(5, 2, 7, 3);
        s.Rect(8, 2, 10, 3);
        s.Rect(5, 16, 7, 17);
        s.Rect(8, 16, 10, 17);
        return {Outlined(s, kBlack, kWhite), {7, 9}};
    }
    case 32514: {  // hourglass
        s.Rect(3, 1, 17, 3);
        s.Rect(3, 23, 17, 25);
        s.Polygon({{4.5, 3}, {15.5, 3}, {15.5, 6}, {11.2, 12}, {15.5, 18}, {15.5, 23}, {4.5, 23}, {4.5, 18}, {8.8, 12}, {4.5, 6}});
        IconImage picture = Outlined(s, kWhite, kBlack);
        ShapeCanvas sand(kCursorSize, kCursorSize);
        sand.Polygon({{7, 6}, {13, 6}, {10, 10}});
        sand.Polygon({{6, 22}, {14, 22}, {10, 17.5}});
        sand.PaintOnto(picture, RGB(196, 148, 40));
        // The plates are already in the outlined mask, so the outline surrounds the whole glass;
        // painting them again turns just these two bars black.
        ShapeCanvas plates(kCursorSize, kCursorSize);
        plates.Rect(3, 1, 17, 3);
        plates.Rect(3, 23, 17, 25);
        plates.PaintOnto(picture, kBlack);
        return {std::move(picture), {10, 12}};
    }
    case 32515: {  // cross
        s.Rect(10, 0, 11, 21);
        s.Rect(0, 10, 21, 11);
        return {Outlined(s, kBlack, kWhite), {10, 10}};
    }
    case 32516: {  // up arrow
        s.Polygon({{6, 1}, {11, 6.5}, {7.5, 6.5}, {7.5, 18}, {4.5, 18}, {4.5, 6.5}, {1, 6.5}});
        return {Outlined(s, kBlack, kWhite), {6, 1}};
    }
    case 32642: DoubleArrow(s, 11, 11, 45); return {Outlined(s, kBlack, kWhite), {11, 11}};   // north-west to south-east
    case 32643: DoubleArrow(s, 11, 11, -45); return {Outlined(s, kBlack, kWhite), {11, 11}};  // north-east to south-west
    case 32644: DoubleArrow(s, 12, 11, 0, 11); return {Outlined(s, kBlack, kWhite), {12, 11}};
    case 32645: DoubleArrow(s, 11, 12, 90, 11); return {Outlined(s, kBlack, kWhite), {11, 12}};
    case 32646:  // move
        DoubleArrow(s, 12, 12, 0, 11);
        DoubleArrow(s, 12, 12, 90, 11);
        return {Outlined(s, kBlack, kWhite), {12, 12}};
    case 32648: {  // not allowed
        s.Arc(11, 11, 6.5, 9.5, 0, 360);
        s.Stroke({5.3, 5.3}, {16.7, 16.7}, 3);
        return {Outlined(s, kBlack, kWhite), {11, 11}};
    }
    case 32649: {  // pointing hand
        // Each finger is a rectangle topped by a circle of half its width: 7.5 plus or minus 1.6
        // gives the sides 5.9 and 9.1.
        s.Circle(7.5, 3, 1.6);
        s.Rect(5.9, 3, 9.1, 13);
        s.Circle(10.6, 8.5, 1.5);
        s.Rect(9.1, 8.5, 12.1, 13);
        s.Circle(13.6, 9.5, 1.5);
        s.Rect(12.1, 9.5, 15.1, 13);
        s.Circle(16.4, 10.8, 1.35);
        s.Rect(15.05, 10.8, 17.75, 14);
        s.Polygon({{1.5, 11.6}, {3.2, 10.6}, {6.5, 13.5}, {6.5, 17.5}});
        s.Polygon({{5.9, 12}, {17.75, 12}, {17.75, 16}, {15.5, 21}, {8, 21}, {5.9, 17}});
        IconImage picture = Outlined(s, kWhite, kBlack);
        // The fingers touch and fill as one white area, so thin lines at the shared edges 9.1,
        // 12.1 and 15.05 set them apart.
        ShapeCanvas folds(kCursorSize, kCursorSize);
        folds.Rect(9.1, 10, 9.6, 13);
        folds.Rect(12.1, 11, 12.6, 13);
        folds.Rect(15.05, 12, 15.55, 14);
        folds.PaintOnto(picture, kBlack);
        return {std::move(picture), {7, 1}};
    }
    default: return {IconImage{}, {0, 0}};
    }
}

// Layers are painted back to front, each over the one before, and an unknown id gives an empty
// picture as in MakeCursor.
IconImage MakeIcon(int id)
{
    IconImage picture = Blank(kIconSize);
    ShapeCanvas base(kIconSize, kIconSize);
    ShapeCanvas mark(kIconSize, kIconSize);
    switch (id) {
    case 32512: {  // application: a small window
        base.Rect(2, 4, 30, 28);
        base.PaintOnto(picture, RGB(64, 64, 64));
        ShapeCanvas body(kIconSize, kIconSize);
        body.Rect(3, 5, 29, 27);
        body.PaintOnto(picture, kWhite);
        mark.Rect(3, 5, 29, 10);
        mark.PaintOnto(picture, RGB(0, 0, 128));
        return picture;
    }
    case 32513: {  // error: a red disc with a white cross
        base.Circle(16, 16, 14.5);
        // Radius 14.5 grown by 1 spans 0.5 to 31.5 about the centre 16, so the darker rim still
        // fits the 32 pixels.
        base.Grown(1).PaintOnto(picture, RGB(120, 0, 0));
        base.PaintOnto(picture, RGB(210, 35, 35));
        mark.Stroke({10.5, 10.5}, {21.5, 21.5}, 3.5);
        mark.Stroke({21.5, 10.5}, {10.5, 21.5}, 3.5);
        mark.PaintOnto(picture, kWhite);
        return picture;
    }
    case 32514: {  // question: a blue disc with a white question mark
        base.Circle(16, 16, 14.5);
        base.Grown(1).PaintOnto(picture, RGB(10, 40, 120));
        base.PaintOnto(picture, RGB(40, 100, 205));
        // The hook runs clockwise from just above the left, over the top and the right, to the
        // bottom: 450 is 90 plus a full turn, which keeps the end above the start. There it meets
        // the stem drawn next.
        mark.Arc(16, 11.5, 3, 6.2, 190, 450);
        mark.Rect(14.4, 15, 17.6, 19.5);
        mark.Circle(16, 23.8, 2);
        mark.PaintOnto(picture, kWhite);
        return picture;
    }
    case 32515: {  // warning: a yellow triangle with a black exclamation mark
        base.Polygon({{16, 2.5}, {30, 28}, {2, 28}});
        base.Grown(1).PaintOnto(picture, RGB(110, 80, 0));
        base.PaintOnto(picture, RGB(250, 205, 40));
        mark.Polygon({{14.4, 10}, {17.6, 10}, {16.8, 20.5}, {15.2, 20.5}});
        mark.Circle(16, 24, 1.8);
        mark.PaintOnto(picture, kBlack);
        return picture;
    }
    case 32516: {  // information: a blue disc with a white "i"
        base.Circle(16, 16, 14.5);
        base.Grown(1).PaintOnto(picture, RGB(10, 40, 120));
        base.PaintOnto(picture, RGB(40, 100, 205));
        mark.Circle(16, 8.8, 2.2);
        mark.Rect(14.3, 13, 17.7, 24);
        mark.Rect(12.5, 13, 17.7, 14.8);
        mark.Rect(12.5, 22.4, 19.5, 24.4);
        mark.PaintOnto(picture, kWhite);
        return picture;
    }
    default: return IconImage{};
    }
}

// Each picture is made once, on first use.
HICON Lookup(LPCTSTR id, bool cursor)
{
    // A real string pointer is turned away here; what passes fits in 16 bits, so the cast to int
    // loses nothing.
    if (!IS_INTRESOURCE(id))
        return nullptr;
    const int number = int(reinterpret_cast<uintptr_t>(id));
    static std::mutex mutex;
    // Never deleted, so the map is still there while other statics are destroyed at exit. The kind
    // is part of the key because cursors and icons share numbers: 32512 is an arrow or a window.
    static auto& made = *new std::map<std::pair<bool, int>, HICON>;
    // Held while drawing too, so two threads asking for the same picture cannot both make it.
    std::lock_guard lock(mutex);
    auto it = made.find({cursor, number});
    if (it != made.end())
        return it->second;
    HICON handle = nullptr;
    if (cursor) {
        Cursor c = MakeCursor(number);
        if (!c.picture.colour.IsEmpty())
            handle = CreatePermanentIcon(std::move(c.picture), c.hotSpot, true);
    } else {
        IconImage picture = MakeIcon(number);
        if (!picture.colour.IsEmpty())
            handle = CreatePermanentIcon(std::move(picture), POINT{kIconSize / 2, kIconSize / 2}, false);
    }
    // A null handle is stored as well, so an unknown number is tried only once.
    made.emplace(std::make_pair(cursor, number), handle);
    return handle;
}

} // namespace

HCURSOR LoadStandardCursor(LPCTSTR id) { return Lookup(id, true); }
HICON LoadStandardIcon(LPCTSTR id) { return Lookup(id, false); }
