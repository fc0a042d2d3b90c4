#include "ui/ControlLook.h"

#include "gfx/DC.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace Look {

HFONT GuiFont()
{
    static CFont* font = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        font = new CFont;  // shared by every control for the life of the process
        font->CreatePointFont(80, "MS Sans Serif");
    });
    return *font;
}

void Frame(CDC& dc, const RECT& r, COLORREF colour)
{
    dc.Draw3dRect(&r, colour, colour);
}

void FieldFrame(CDC& dc, const RECT& r, bool focused, bool enabled)
{
    Frame(dc, r, !enabled ? kBorderLight : focused ? kAccent : kBorder);
}

void PushButton(CDC& dc, const RECT& r, const ButtonState& s)
{
    const COLORREF face = !s.enabled ? kFieldDisabled : s.pressed ? kAccentLight : kButton;
    dc.FillSolidRect(&r, face);
    const bool accent = s.enabled && (s.pressed || s.isDefault || s.focused);
    Frame(dc, r, !s.enabled ? kBorderLight : accent ? kAccent : kBorder);
    if (s.enabled && s.isDefault) {
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        Frame(dc, inner, kAccent);
    }
}

namespace {

// Blends a disc of radius `radius` centred at (cx, cy) (pixel-centre co-ordinates),
// edges smoothed by 4 x 4 sampling.
void Disc(CDC& dc, double cx, double cy, double radius, int left, int top, int size, COLORREF colour)
{
    std::vector<BYTE> coverage(std::size_t(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = left + x + (sx + 0.5) / 4 - cx;
                    const double py = top + y + (sy + 0.5) / 4 - cy;
                    if (px * px + py * py <= radius * radius)
                        ++hits;
                }
            }
            coverage[std::size_t(y * size + x)] = BYTE(hits * 255 / 16);
        }
    }
    dc.BlendMask(left, top, coverage.data(), size, size, colour);
}

}  // namespace

void CheckBox(CDC& dc, const RECT& box, int check, bool pressed, bool enabled)
{
    const RECT r{box.left, box.top, box.left + 13, box.top + 13};
    dc.FillSolidRect(&r, !enabled ? kFieldDisabled : pressed ? kAccentLight : kField);
    Frame(dc, r, enabled ? (pressed ? kAccent : kBorder) : kBorderLight);
    const COLORREF ink = enabled ? kAccent : kGrayText;
    if (check == 1) {
        const RECT mark{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        CheckMark(dc, mark, ink);
    } else if (check == 2) {
        const RECT block{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        dc.FillSolidRect(&block, ink);
    }
}

void RadioButton(CDC& dc, const RECT& box, bool checked, bool pressed, bool enabled)
{
    const double cx = box.left + 6.5, cy = box.top + 6.5;
    Disc(dc, cx, cy, 6.5, box.left, box.top, 13, enabled ? (pressed ? kAccent : kBorder) : kBorderLight);
    Disc(dc, cx, cy, 5.5, box.left, box.top, 13, !enabled ? kFieldDisabled : pressed ? kAccentLight : kField);
    if (checked)
        Disc(dc, cx, cy, 3.0, box.left, box.top, 13, enabled ? kAccent : kGrayText);
}

void FocusRect(CDC& dc, const RECT& r)
{
    dc.DrawFocusRect(&r);
}

void Arrow(CDC& dc, const RECT& r, Direction direction, COLORREF colour)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        // Row i of the triangle, from its point outwards.
        switch (direction) {
        case Direction::Down: dc.FillSolidRect(cx - i, cy + 1 - i, 2 * i + 1, 1, colour); break;
        case Direction::Up: dc.FillSolidRect(cx - i, cy - 2 + i, 2 * i + 1, 1, colour); break;
        case Direction::Right: dc.FillSolidRect(cx + 1 - i, cy - i, 1, 2 * i + 1, colour); break;
        case Direction::Left: dc.FillSolidRect(cx - 2 + i, cy - i, 1, 2 * i + 1, colour); break;
        }
    }
}

void CheckMark(CDC& dc, const RECT& r, COLORREF colour)
{
    // Two strokes, two pixels thick: down to the bottom third, then up to the top right.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int x0 = r.left + w / 8, y0 = r.top + h / 2;
    const int x1 = r.left + w * 3 / 8, y1 = r.bottom - 2;
    const int x2 = r.right - 1, y2 = r.top + 1;
    auto stroke = [&](int ax, int ay, int bx, int by) {
        const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
        for (int i = 0; i <= steps; ++i) {
            const int x = ax + (bx - ax) * i / std::max(steps, 1);
            const int y = ay + (by - ay) * i / std::max(steps, 1);
            dc.FillSolidRect(x, y, 1, 2, colour);
        }
    };
    stroke(x0, y0, x1, y1);
    stroke(x1, y1, x2, y2);
}

}  // namespace Look
