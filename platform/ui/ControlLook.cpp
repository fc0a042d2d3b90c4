/*
 * Draws the common look of the controls straight onto a CDC, with no state but the shared GUI
 * font. Small marks are tables of text rows that Pattern centres and plots pixel by pixel, while
 * bevels are one or two nested rectangles from DrawEdge. The larger parts combine these two over a
 * solid fill, so their order of drawing matters: later steps cover earlier ones.
 */
#include "ui/ControlLook.h"

#include "gfx/DC.h"

#include <cstring>
#include <mutex>

namespace Look {

namespace {

// Rows of '#' (ink) and anything else (nothing), centred in r and moved by offset.
void Pattern(CDC& dc, const RECT& r, const char* const* rows, int count, int offset, COLORREF colour)
{
    // The first row sets the width for centring, so all rows of a table should be equally long. A
    // 7 by 4 arrow in a 16 by 16 square starts 4 pixels in and 6 down.
    const int w = int(std::strlen(rows[0]));
    const int x0 = r.left + (r.right - r.left - w) / 2 + offset;
    const int y0 = r.top + (r.bottom - r.top - count) / 2 + offset;
    for (int y = 0; y < count; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#')
                dc.SetPixelV(x0 + x, y0 + y, colour);
}

struct Rows {
    const char* const* rows;
    int count;
};

// The tables are static, so the pointers handed back stay valid after the return.
Rows ArrowRows(Direction direction)
{
    static const char* const kUp[] = {"...#...", "..###..", ".#####.", "#######"};
    static const char* const kDown[] = {"#######", ".#####.", "..###..", "...#..."};
    static const char* const kLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
    static const char* const kRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
    switch (direction) {
    case Direction::Up: return {kUp, 4};
    case Direction::Down: return {kDown, 4};
    case Direction::Left: return {kLeft, 7};
    default: return {kRight, 7};
    }
}

}  // namespace

HFONT GuiFont()
{
    static CFont* font = nullptr;
    static std::once_flag once;
    // Controls live on several threads, and two of them may ask for the font first at the same
    // moment; call_once lets one make it while the other waits.
    std::call_once(once, [] {
        font = new CFont;  // shared by every control for the life of the process
        font->CreatePointFont(80, "MS Sans Serif");
    });
    return *font;
}

RECT Inset(const RECT& r, int by)
{
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void Frame(CDC& dc, const RECT& r, COLORREF colour)
{
    dc.Draw3dRect(&r, colour, colour);
}

void DrawEdge(CDC& dc, const RECT& r, Edge edge)
{
    // Outer and inner lines: top-left colour, bottom-right colour.
    struct Lines {
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    Lines l{};
    switch (edge) {
    case Edge::Raised: l = {kLight, kDarkShadow, kHighlight, kShadow}; break;
    case Edge::Sunken: l = {kShadow, kHighlight, kDarkShadow, kLight}; break;
    case Edge::Etched: l = {kShadow, kHighlight, kHighlight, kShadow}; break;
    case Edge::Button: l = {kHighlight, kDarkShadow, kLight, kShadow}; break;
    case Edge::ButtonPushed: l = {kDarkShadow, kHighlight, kShadow, kLight}; break;
    // A single line, so it returns before the inner rectangle is drawn; the other edges take two
    // pixels on every side.
    case Edge::ThinSunken: dc.Draw3dRect(&r, kShadow, kHighlight); return;
    }
    dc.Draw3dRect(&r, l.outerTopLeft, l.outerBottomRight);
    const RECT inner = Inset(r, 1);
    dc.Draw3dRect(&inner, l.innerTopLeft, l.innerBottomRight);
}

void PushButton(CDC& dc, const RECT& r, const ButtonState& s)
{
    dc.FillSolidRect(&r, kFace);
    // A disabled button is drawn plain, even if it is pressed or the default.
    if (s.enabled && (s.pressed || s.isDefault)) {
        // The default button, and a button held down, have a black outline of their own.
        Frame(dc, r, kDarkShadow);
        const RECT inner = Inset(r, 1);
        if (s.pressed)
            Frame(dc, inner, kShadow);
        else
            DrawEdge(dc, inner, Edge::Button);
        return;
    }
    DrawEdge(dc, r, Edge::Button);
}

int FocusInset(const ButtonState& state)
{
    // Repeats PushButton's test for the extra outline and must change with it. A plain button has
    // 2 pixels of edge and 1 clear, making 3; the default button's outline adds 1.
    return state.enabled && (state.pressed || state.isDefault) ? 4 : 3;
}

void CheckBox(CDC& dc, const RECT& box, int check, bool pressed, bool enabled)
{
    // The square is 13 by 13 from the box's top-left corner; the box's right and bottom are not
    // used.
    const RECT r{box.left, box.top, box.left + 13, box.top + 13};
    dc.FillSolidRect(&r, enabled && !pressed ? kField : kFace);
    DrawEdge(dc, r, Edge::Sunken);
    const COLORREF ink = enabled ? kText : kGrayText;
    if (check == 1) {
        // The inset leaves 9 by 9 inside the edge, in which the 7 by 7 mark has a pixel free all
        // round.
        CheckMark(dc, Inset(r, 2), ink);
    } else if (check == 2) {
        // Undecided: the mark in grey on a chequer.
        const RECT inside = Inset(r, 2);
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left + ((inside.left + y) & 1); x < inside.right; x += 2)
                dc.SetPixelV(x, y, kField);
        CheckMark(dc, inside, kGrayText);
    }
}

void RadioButton(CDC& dc, const RECT& box, bool checked, bool pressed, bool enabled)
{
    // 'o' the outer ring, 'i' the inner ring, ' ' the inside; each ring is shadowed on its top
    // left and lit on its bottom right, like the sunken fields.
    static const char* const kRadio[12] = {
        "....oooo....", "..ooiiiioo..", ".oii    iio.", ".oi      io.", "oi        io", "oi        io",
        "oi        io", "oi        io", ".oi      io.", ".oii    iio.", "..ooiiiioo..", "....oooo....",
    };
    static const char* const kDot[4] = {".##.", "####", "####", ".##."};
    const COLORREF inside = enabled && !pressed ? kField : kFace;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The diagonal from bottom left to top right splits the 12 by 12 ring; pixels on it,
            // such as (0, 11), count as lit.
            const bool lit = x + y >= 11;
            COLORREF colour;
            switch (kRadio[y][x]) {
            case 'o': colour = lit ? kHighlight : kShadow; break;
            case 'i': colour = lit ? kLight : kDarkShadow; break;
            case ' ': colour = inside; break;
            default: continue;
            }
            dc.SetPixelV(box.left + x, box.top + y, colour);
        }
    }
    if (checked) {
        // Exactly as large as the 4 by 4 dot, so Pattern adds no shift and the dot covers pixels 4
        // to 7 of 12 both ways.
        const RECT dot{box.left + 4, box.top + 4, box.left + 8, box.top + 8};
        Pattern(dc, dot, kDot, 4, 0, enabled ? kText : kGrayText);
    }
}

void FocusRect(CDC& dc, const RECT& r)
{
    dc.DrawFocusRect(&r);
}

void DisabledText(CDC& dc, const char* text, int count, RECT r, UINT format)
{
    // The light copy goes one pixel right and down and is drawn first, so that the grey text lies
    // over it. The device context is left with the grey text colour.
    RECT relief{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    dc.SetTextColor(kHighlight);
    dc.DrawText(text, count, &relief, format);
    dc.SetTextColor(kGrayText);
    dc.DrawText(text, count, &r, format);
}

void Glyph(CDC& dc, const RECT& r, const char* const* rows, int count, int offset, bool enabled)
{
    if (enabled) {
        Pattern(dc, r, rows, count, offset, kText);
    } else {
        // Same relief as DisabledText: the light copy must come before the grey one, or it would
        // cover part of it.
        Pattern(dc, r, rows, count, offset + 1, kHighlight);
        Pattern(dc, r, rows, count, offset, kGrayText);
    }
}

void Arrow(CDC& dc, const RECT& r, Direction direction, COLORREF colour)
{
    const Rows arrow = ArrowRows(direction);
    Pattern(dc, r, arrow.rows, arrow.count, 0, colour);
}

void ArrowButton(CDC& dc, const RECT& r, Direction direction, bool pushed, bool enabled)
{
    // An empty or inverted rectangle must draw nothing, as Pattern would still plot the arrow
    // around its middle.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    dc.FillSolidRect(&r, kFace);
    if (pushed)
        Frame(dc, r, kShadow);
    else
        DrawEdge(dc, r, Edge::Raised);
    const Rows arrow = ArrowRows(direction);
    // A pushed button's arrow moves one pixel right and down along with its flattened edge.
    Glyph(dc, r, arrow.rows, arrow.count, pushed ? 1 : 0, enabled);
}

void Track(CDC& dc, const RECT& r)
{
    dc.FillSolidRect(&r, kFace);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2)
            dc.SetPixelV(x, y, kHighlight);
}

void Thumb(CDC& dc, const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    dc.FillSolidRect(&r, kFace);
    DrawEdge(dc, r, Edge::Raised);
}

void CheckMark(CDC& dc, const RECT& r, COLORREF colour)
{
    static const char* const kCheck[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    Pattern(dc, r, kCheck, 7, 0, colour);
}

}  // namespace Look
