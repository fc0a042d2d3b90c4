/*
 * Turns a window's style bits and size into rectangles for its frame parts, then maps a point back
 * to the part it falls on. ComputeFrame does the geometry from its arguments alone; FrameOf feeds
 * it from a window record, leaving out what the desktop draws itself. HitTestFrame works on the
 * finished layout, so drawing and mouse handling agree as long as both use the same FrameLayout
 * and size.
 */
#include "ui/NonClient.h"

#include "display/Display.h"
#include "ui/WindowTable.h"

#include <algorithm>

namespace {

bool HasCaption(DWORD style)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so a plain non-zero test would
    // take a merely bordered window for one with a caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

int FrameThickness(DWORD style)
{
    if (style & WS_MAXIMIZE)
        return 0;  // a maximised window fills its area; its borders would only waste room
    // A minimised window gets the thin dialog frame even when it is otherwise sizable, which
    // matches the height MinimizedHeight gives.
    if (style & (WS_THICKFRAME | WS_MINIMIZE))
        return (style & WS_THICKFRAME) && !(style & WS_MINIMIZE) ? kThickFrame : kDialogFrame;
    if (style & WS_DLGFRAME)
        return kDialogFrame;
    return (style & WS_BORDER) ? 1 : 0;
}

RECT Clip(RECT r, const RECT& inside)
{
    r = RectIntersect(r, inside);
    return r;
}

// Places the buttons from the right edge inwards and the icon at the left. For a caption from 4,4
// to 196,22 the close button spans x 178 to 194, the maximise button 160 to 176, the minimise
// button 144 to 160 and the icon 6 to 22. Without WS_SYSMENU or a caption the rectangles stay
// empty and so are never hit.
void PlaceButtons(FrameLayout& f, DWORD style)
{
    if (!(style & WS_SYSMENU) || RectEmpty(f.caption))
        return;
    const int h = f.caption.bottom - f.caption.top;
    const int top = f.caption.top + 2;
    const int bottom = f.caption.bottom - 2;
    int right = f.caption.right - 2;
    f.closeButton = RECT{right - kCaptionButtonWidth, top, right, bottom};
    right = f.closeButton.left - 2;
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        // Both are shown when either is wanted; the one not wanted is greyed.
        f.maxButton = RECT{right - kCaptionButtonWidth, top, right, bottom};
        f.minButton = RECT{f.maxButton.left - kCaptionButtonWidth, top, f.maxButton.left, bottom};
        f.minEnabled = (style & WS_MINIMIZEBOX) != 0;
        f.maxEnabled = (style & WS_MAXIMIZEBOX) != 0;
    }
    const int iconSize = std::min(16, h - 2);
    f.icon = RECT{f.caption.left + 2, f.caption.top + (h - iconSize) / 2, f.caption.left + 2 + iconSize,
                  f.caption.top + (h - iconSize) / 2 + iconSize};
    // Buttons that do not fit are left out rather than drawn over the icon.
    for (RECT* r : {&f.minButton, &f.maxButton, &f.closeButton}) {
        if (r->left < f.icon.right)
            *r = RECT{};
    }
}

}  // namespace

int MinimizedHeight(DWORD exStyle)
{
    return 2 * kDialogFrame + ((exStyle & WS_EX_TOOLWINDOW) ? kToolCaptionHeight : kCaptionHeight);
}

// Works from the outside in: each part takes its strip off `inner`, so the order of the steps
// decides what encloses what. A captioned window with a thick frame, 200 by 100, has a border of
// 4, a caption from 4,4 to 196,22 and, after the gap of 1, a client area from 4,23 to 196,96.
FrameLayout ComputeFrame(DWORD style, DWORD exStyle, int width, int height)
{
    FrameLayout f;
    const RECT whole{0, 0, std::max(width, 0), std::max(height, 0)};
    f.border = FrameThickness(style);
    f.sizable = (style & WS_THICKFRAME) && !(style & (WS_MAXIMIZE | WS_MINIMIZE));
    RECT inner{f.border, f.border, whole.right - f.border, whole.bottom - f.border};
    if (HasCaption(style) || (style & WS_MINIMIZE)) {
        const int h = (exStyle & WS_EX_TOOLWINDOW) ? kToolCaptionHeight : kCaptionHeight;
        f.caption = Clip(RECT{inner.left, inner.top, inner.right, inner.top + h}, whole);
        inner.top += h + ((style & WS_MINIMIZE) ? 0 : kCaptionGap);
    }
    PlaceButtons(f, style);
    if (style & WS_MINIMIZE)
        return f;  // only the caption: no client area, no scroll bars
    if (exStyle & WS_EX_CLIENTEDGE) {
        f.edge = inner;
        inner = RECT{inner.left + kClientEdge, inner.top + kClientEdge, inner.right - kClientEdge, inner.bottom - kClientEdge};
    }
    if (style & WS_VSCROLL) {
        // The max keeps the bar's left side from passing the client's left side when less than a
        // bar's width remains.
        f.vscroll = RECT{std::max(inner.left, inner.right - kScrollBarSize), inner.top, inner.right, inner.bottom};
        inner.right = f.vscroll.left;
    }
    if (style & WS_HSCROLL) {
        f.hscroll = RECT{inner.left, std::max(inner.top, inner.bottom - kScrollBarSize), inner.right, inner.bottom};
        inner.bottom = f.hscroll.top;
        if (style & WS_VSCROLL) {
            // The vertical bar was laid out at full height; with both bars present it gives up its
            // lower end to the size box.
            f.vscroll.bottom = f.hscroll.top;
            f.sizeBox = RECT{f.vscroll.left, f.hscroll.top, f.vscroll.right, f.hscroll.bottom};
        }
    }
    // A window smaller than its own frame leaves `inner` inside out; this makes it an empty
    // rectangle instead.
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    f.client = inner;
    return f;
}

namespace {

// What is left of the frame when the desktop draws the caption and border: scroll bars and
// edges inside them.
DWORD OwnFrameStyle(DWORD style)
{
    // Clearing these bits makes FrameThickness return 0 and leaves out the caption, so the client
    // area starts at the window's own corner.
    return style & ~(WS_CAPTION | WS_THICKFRAME | WS_MINIMIZE | WS_MAXIMIZE);
}

}  // namespace

bool DesktopFrames(DWORD style)
{
    return !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION && GetDisplay().DecoratesCaptions();
}

FrameLayout FrameOf(const WindowRecord& rec)
{
    const DWORD style = rec.desktopFrame ? OwnFrameStyle(rec.style) : rec.style;
    return ComputeFrame(style, rec.exStyle, rec.rect.right - rec.rect.left, rec.rect.bottom - rec.rect.top);
}

// The order of the tests matters: the buttons and icon lie on the caption, so they must be tried
// before it, and the sizing border comes before the caption as well.
int HitTestFrame(const FrameLayout& f, int width, int height, POINT p)
{
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
        return HTNOWHERE;
    if (RectHas(f.client, p))
        return HTCLIENT;
    if (RectHas(f.closeButton, p))
        return HTCLOSE;
    if (RectHas(f.minButton, p))
        return HTMINBUTTON;
    if (RectHas(f.maxButton, p))
        return HTMAXBUTTON;
    if (RectHas(f.icon, p))
        return HTSYSMENU;
    if (RectHas(f.vscroll, p))
        return HTVSCROLL;
    if (RectHas(f.hscroll, p))
        return HTHSCROLL;
    if (RectHas(f.sizeBox, p))
        return f.sizable ? HTBOTTOMRIGHT : HTGROWBOX;
    if (f.sizable && (p.x < f.border || p.y < f.border || p.x >= width - f.border || p.y >= height - f.border)) {
        // Corners reach along the edges as far as a caption is high, so they are easy to grab.
        const int corner = kCaptionHeight + f.border;
        const bool left = p.x < corner, right = p.x >= width - corner;
        const bool top = p.y < corner, bottom = p.y >= height - corner;
        const bool onLeft = p.x < f.border, onRight = p.x >= width - f.border;
        const bool onTop = p.y < f.border, onBottom = p.y >= height - f.border;
        if ((onTop && left) || (onLeft && top))
            return HTTOPLEFT;
        if ((onTop && right) || (onRight && top))
            return HTTOPRIGHT;
        if ((onBottom && left) || (onLeft && bottom))
            return HTBOTTOMLEFT;
        if ((onBottom && right) || (onRight && bottom))
            return HTBOTTOMRIGHT;
        if (onLeft)
            return HTLEFT;
        if (onRight)
            return HTRIGHT;
        return onTop ? HTTOP : HTBOTTOM;
    }
    if (RectHas(f.caption, p))
        return HTCAPTION;
    return HTBORDER;
}
