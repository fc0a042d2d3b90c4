/*
 * Paints everything of a window outside its client area into the window's back buffer. PaintFrame
 * copies the needed state out of the window's record in one step, then draws from that copy alone,
 * clipped to the frame so the client's pixels stay as they are. It works from back to front:
 * border colour, border lines, caption, client edge, scroll bars and size box, each left out when
 * its rectangle is empty. Marking the window for composing comes last, once the picture is
 * complete.
 */
#include "ui/FramePainter.h"

#include "gfx/DC.h"
#include "gfx/Icon.h"
#include "gfx/SysColors.h"
#include "ui/Compose.h"
#include "ui/ControlLook.h"
#include "ui/Cursor.h"
#include "ui/Dialog.h"
#include "ui/NonClient.h"
#include "ui/ScrollBarLayout.h"
#include "ui/WindowInternal.h"

#include <algorithm>

namespace {

// What a frame shows, copied out of the window's record.
struct FrameState {
    DWORD style = 0;
    DWORD exStyle = 0;
    int width = 0;
    int height = 0;
    CString title;
    bool active = false;
    int pressed = HTNOWHERE;
    HICON icon = nullptr;
    ScrollBarState vscroll;
    ScrollBarState hscroll;
    FrameLayout frame;
};

// A point on the line from a to b, per channel: 100 to 200 at 3 of 9 gives 133. A zero den gives
// a.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den)
{
    auto mix = [&](int x, int y) { return den ? x + (y - x) * num / den : x; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Captions, of tool windows too, are in the dialogs' face, bold.
CFont& CaptionFont()
{
    // Made on first use, once even when several threads paint, and never deleted, so the returned
    // reference stays good.
    static CFont* font = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        font = new CFont;
        font->CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    });
    return *font;
}

// Glyph pictures, one text per row, where # marks a dot. The row counts 7, 2, 9 and 9 are repeated
// by hand in CaptionButton and must change along with these tables.
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMinimize[] = {"######", "######"};
const char* const kMaximize[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                 "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#",
                                "#....####", "#....#...", "#....#...", "######..."};

void CaptionButton(CDC& dc, const RECT& r, int hit, const FrameState& s, bool enabled)
{
    if (RectEmpty(r))
        return;
    const bool pushed = s.pressed == hit;
    dc.FillSolidRect(&r, Look::kFace);
    Look::DrawEdge(dc, r, pushed ? Look::Edge::ButtonPushed : Look::Edge::Button);
    const int offset = pushed ? 1 : 0;
    // The order of the tests matters: a minimize button that gets past the second one belongs to a
    // minimized window and shows the restore glyph, as the maximize button does on a maximized
    // window.
    if (hit == HTCLOSE)
        Look::Glyph(dc, r, kClose, 7, offset, enabled);
    else if (hit == HTMINBUTTON && !(s.style & WS_MINIMIZE))
        Look::Glyph(dc, r, kMinimize, 2, offset, enabled);
    else if (hit == HTMINBUTTON || (s.style & WS_MAXIMIZE))
        Look::Glyph(dc, r, kRestore, 9, offset, enabled);
    else
        Look::Glyph(dc, r, kMaximize, 9, offset, enabled);
}

void Caption(CDC& dc, const FrameState& s)
{
    const FrameLayout& f = s.frame;
    const RECT& c = f.caption;
    const COLORREF from = GetSysColor(s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(s.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    const int width = c.right - c.left;
    // One column at a time. Dividing by width - 1 makes the last column exactly the end colour;
    // the lower limit of 1 covers a caption one pixel wide.
    for (int x = 0; x < width; ++x)
        dc.FillSolidRect(c.left + x, c.top, 1, c.bottom - c.top, Mix(from, to, x, std::max(1, width - 1)));
    int textLeft = c.left + 4;
    if (!RectEmpty(f.icon) && s.icon) {
        dc.DrawIconEx(f.icon.left, f.icon.top, s.icon, f.icon.right - f.icon.left, f.icon.bottom - f.icon.top);
        textLeft = f.icon.right + 4;
    }
    // The title ends 4 pixels before the leftmost button present, or before the caption's edge
    // when there is none. If icon and buttons leave no room, it is not drawn.
    int textRight = c.right - 4;
    for (const RECT* b : {&f.minButton, &f.maxButton, &f.closeButton}) {
        if (!RectEmpty(*b))
            textRight = std::min<int>(textRight, b->left - 4);
    }
    if (textRight > textLeft && !s.title.IsEmpty()) {
        CFont* old = dc.SelectObject(&CaptionFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text{textLeft, c.top, textRight, c.bottom};
        dc.DrawText(s.title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The font is shared, so the DC must let go of it before it goes away.
        dc.SelectObject(old);
    }
    CaptionButton(dc, f.minButton, HTMINBUTTON, s, f.minEnabled);
    CaptionButton(dc, f.maxButton, HTMAXBUTTON, s, f.maxEnabled);
    CaptionButton(dc, f.closeButton, HTCLOSE, s, true);
}

void ScrollBar(CDC& dc, const RECT& bar, bool vertical, const ScrollBarState& state)
{
    if (RectEmpty(bar))
        return;
    const ScrollBarParts parts = LayoutScrollBar(bar, vertical, state, state.tracking);
    // An empty thumb from the layout means there is nothing to scroll: the arrows are then drawn
    // disabled and the track stays bare.
    const bool enabled = !RectEmpty(parts.thumb);
    using Look::Direction;
    Look::ArrowButton(dc, parts.up, vertical ? Direction::Up : Direction::Left, false, enabled);
    Look::ArrowButton(dc, parts.down, vertical ? Direction::Down : Direction::Right, false, enabled);
    Look::Track(dc, parts.track);
    if (enabled)
        Look::Thumb(dc, parts.thumb);
}

void Border(CDC& dc, const FrameState& s)
{
    const RECT whole{0, 0, s.width, s.height};
    // A border of 1 is a plain line and 2 or more a raised edge; what a thicker border has inside
    // that edge keeps the colour PaintFrame filled in. With 0 nothing is drawn.
    const int border = s.frame.border;
    if (border == 1) {
        CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(&whole, &frame);
    } else if (border >= 2) {
        Look::DrawEdge(dc, whole, Look::Edge::Raised);
    }
}

FrameState ReadState(WindowRecord& rec)
{
    FrameState s;
    s.style = rec.style;
    s.exStyle = rec.exStyle;
    s.width = rec.rect.right - rec.rect.left;
    s.height = rec.rect.bottom - rec.rect.top;
    s.title = rec.text;
    s.active = rec.ncActive;
    s.pressed = rec.ncPressed;
    // The caption prefers the small icon; the big one is only a substitute, scaled to the icon's
    // rectangle when drawn.
    s.icon = rec.iconSmall ? rec.iconSmall : rec.iconBig;
    s.vscroll = rec.vscroll;
    s.hscroll = rec.hscroll;
    s.frame = FrameOf(rec);
    return s;
}

}  // namespace

void PaintFrame(HWND hwnd)
{
    // Held for the whole function, so the surface lives on while it is painted even if the window
    // lets go of it.
    const WindowPicture picture = WindowBuffer(hwnd);
    const std::shared_ptr<Surface>& buffer = picture.buffer;
    if (!buffer)
        return;
    // The dirty mark is cleared in the same step that copies the state, so a change made after the
    // copy can set it again and is not lost. Without a buffer this is not reached and the mark
    // stays.
    FrameState s;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) {
            s = ReadState(rec);
            rec.frameDirty = false;
            return true;
        }))
        return;
    // A window without an icon of its own shows the program's; a modal frame (message boxes,
    // property sheets, common dialogs) shows none.
    const bool modalFrame = (s.exStyle & WS_EX_DLGMODALFRAME) || (IsDialogWindow(hwnd) && (s.style & DS_MODALFRAME));
    // Low style bits mean different things to different window classes, which is why DS_MODALFRAME
    // counts for dialogs alone.
    if (!s.icon && (s.style & WS_SYSMENU) && !modalFrame)
        s.icon = ApplicationIcon();
    const RECT whole{0, 0, s.width, s.height};
    if (RectContains(s.frame.client, whole))
        return;  // no frame at all
    CDC dc;
    // The clip region is the whole window less its client area; without it the fill of the whole
    // rectangle below would wipe out the client's picture.
    Region frameArea(whole);
    frameArea -= Region(s.frame.client);
    dc.AttachSurface(buffer.get(), picture.corner, frameArea);
    dc.FillSolidRect(&whole, GetSysColor(s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    Border(dc, s);
    if (!RectEmpty(s.frame.caption))
        Caption(dc, s);
    if (!RectEmpty(s.frame.edge))
        Look::DrawEdge(dc, s.frame.edge, Look::Edge::Sunken);
    ScrollBar(dc, s.frame.vscroll, true, s.vscroll);
    ScrollBar(dc, s.frame.hscroll, false, s.hscroll);
    if (!RectEmpty(s.frame.sizeBox))
        dc.FillSolidRect(&s.frame.sizeBox, GetSysColor(COLOR_BTNFACE));
    dc.DetachSurface();
    MarkComposeDirty(hwnd);
}
