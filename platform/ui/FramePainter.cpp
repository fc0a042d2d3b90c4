#include "ui/FramePainter.h"

#include "gfx/DC.h"
#include "gfx/Icon.h"
#include "gfx/SysColors.h"
#include "ui/Compose.h"
#include "ui/NonClient.h"
#include "ui/ScrollBarLayout.h"
#include "ui/WindowInternal.h"

#include <algorithm>
#include <cstring>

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

COLORREF Mix(COLORREF a, COLORREF b, int num, int den)
{
    auto mix = [&](int x, int y) { return den ? x + (y - x) * num / den : x; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

CFont& CaptionFont(bool tool)
{
    static CFont* fonts[2] = {nullptr, nullptr};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 2; ++i) {
            fonts[i] = new CFont;
            fonts[i]->CreateFont(i ? -11 : -12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH | FF_SWISS, "Arial");
        }
    });
    return *fonts[tool ? 1 : 0];
}

// A raised (or, pushed, sunken) edge two pixels wide around r, as buttons and frames have.
void Edge(CDC& dc, const RECT& r, bool sunken)
{
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (sunken) {
        dc.Draw3dRect(&r, shadow, highlight);
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc.Draw3dRect(&inner, dark, light);
    } else {
        dc.Draw3dRect(&r, light, dark);
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc.Draw3dRect(&inner, highlight, shadow);
    }
}

void Button(CDC& dc, const RECT& r, bool pushed)
{
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    if (pushed) {
        dc.Draw3dRect(&r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        Edge(dc, r, false);
    }
}

// A small picture given as rows of '#' (ink) and '.', centred in r.
void Glyph(CDC& dc, const RECT& r, const char* const* rows, int count, bool pushed, bool enabled)
{
    const int w = int(std::strlen(rows[0]));
    int x0 = r.left + (r.right - r.left - w) / 2 + (pushed ? 1 : 0);
    int y0 = r.top + (r.bottom - r.top - count) / 2 + (pushed ? 1 : 0);
    auto draw = [&](int dx, int dy, COLORREF colour) {
        for (int y = 0; y < count; ++y) {
            for (int x = 0; rows[y][x]; ++x) {
                if (rows[y][x] == '#')
                    dc.SetPixelV(x0 + dx + x, y0 + dy + y, colour);
            }
        }
    };
    if (enabled) {
        draw(0, 0, GetSysColor(COLOR_BTNTEXT));
    } else {
        draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, 0, GetSysColor(COLOR_GRAYTEXT));
    }
}

const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMinimize[] = {"######", "######"};
const char* const kMaximize[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                 "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#",
                                "#....####", "#....#...", "#....#...", "######..."};
const char* const kUp[] = {"...#...", "..###..", ".#####.", "#######"};
const char* const kDown[] = {"#######", ".#####.", "..###..", "...#..."};
const char* const kLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
const char* const kRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

void CaptionButton(CDC& dc, const RECT& r, int hit, const FrameState& s, bool enabled)
{
    if (RectEmpty(r))
        return;
    const bool pushed = s.pressed == hit;
    Button(dc, r, pushed);
    if (hit == HTCLOSE)
        Glyph(dc, r, kClose, 7, pushed, enabled);
    else if (hit == HTMINBUTTON)
        (s.style & WS_MINIMIZE) ? Glyph(dc, r, kRestore, 9, pushed, enabled) : Glyph(dc, r, kMinimize, 2, pushed, enabled);
    else if (s.style & WS_MAXIMIZE)
        Glyph(dc, r, kRestore, 9, pushed, enabled);
    else
        Glyph(dc, r, kMaximize, 9, pushed, enabled);
}

void Caption(CDC& dc, const FrameState& s)
{
    const FrameLayout& f = s.frame;
    const RECT& c = f.caption;
    const COLORREF from = GetSysColor(s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(s.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    const int width = c.right - c.left;
    for (int x = 0; x < width; ++x)
        dc.FillSolidRect(c.left + x, c.top, 1, c.bottom - c.top, Mix(from, to, x, std::max(1, width - 1)));
    int textLeft = c.left + 4;
    if (!RectEmpty(f.icon) && s.icon) {
        dc.DrawIconEx(f.icon.left, f.icon.top, s.icon, f.icon.right - f.icon.left, f.icon.bottom - f.icon.top);
        textLeft = f.icon.right + 4;
    }
    int textRight = c.right - 4;
    for (const RECT* b : {&f.minButton, &f.maxButton, &f.closeButton}) {
        if (!RectEmpty(*b))
            textRight = std::min<int>(textRight, b->left - 4);
    }
    if (textRight > textLeft && !s.title.IsEmpty()) {
        CFont* old = dc.SelectObject(&CaptionFont(s.exStyle & WS_EX_TOOLWINDOW));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text{textLeft, c.top, textRight, c.bottom};
        dc.DrawText(s.title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.SelectObject(old);
    }
    CaptionButton(dc, f.minButton, HTMINBUTTON, s, f.minEnabled);
    CaptionButton(dc, f.maxButton, HTMAXBUTTON, s, f.maxEnabled);
    CaptionButton(dc, f.closeButton, HTCLOSE, s, true);
}

void Track(CDC& dc, const RECT& r)
{
    // The classic chequered track: every other pixel white on the face colour.
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    const COLORREF white = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2)
            dc.SetPixelV(x, y, white);
    }
}

void ScrollBar(CDC& dc, const RECT& bar, bool vertical, const ScrollBarState& state)
{
    if (RectEmpty(bar))
        return;
    const ScrollBarParts parts = LayoutScrollBar(bar, vertical, state, state.tracking);
    const bool enabled = !RectEmpty(parts.thumb);
    Button(dc, parts.up, false);
    Button(dc, parts.down, false);
    Glyph(dc, parts.up, vertical ? kUp : kLeft, vertical ? 4 : 7, false, enabled);
    Glyph(dc, parts.down, vertical ? kDown : kRight, vertical ? 4 : 7, false, enabled);
    Track(dc, parts.track);
    if (enabled)
        Button(dc, parts.thumb, false);
}

void Border(CDC& dc, const FrameState& s)
{
    const RECT whole{0, 0, s.width, s.height};
    const int border = s.frame.border;
    if (border == 1) {
        CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(&whole, &frame);
    } else if (border >= 2) {
        Edge(dc, whole, false);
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
    s.icon = rec.iconSmall ? rec.iconSmall : rec.iconBig;
    s.vscroll = rec.vscroll;
    s.hscroll = rec.hscroll;
    s.frame = FrameOf(rec);
    return s;
}

}  // namespace

void PaintFrame(HWND hwnd)
{
    std::shared_ptr<Surface> buffer = WindowBuffer(hwnd);
    if (!buffer)
        return;
    FrameState s;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) {
            s = ReadState(rec);
            rec.frameDirty = false;
            return true;
        }))
        return;
    if (!s.icon && (s.style & WS_SYSMENU))
        s.icon = LoadStandardIcon(IDI_APPLICATION);
    const RECT whole{0, 0, s.width, s.height};
    if (RectContains(s.frame.client, whole))
        return;  // no frame at all
    CDC dc;
    Region frameArea(whole);
    frameArea -= Region(s.frame.client);
    dc.AttachSurface(buffer.get(), POINT{0, 0}, frameArea);
    dc.FillSolidRect(&whole, GetSysColor(s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    Border(dc, s);
    if (!RectEmpty(s.frame.caption))
        Caption(dc, s);
    if (!RectEmpty(s.frame.edge))
        Edge(dc, s.frame.edge, true);
    ScrollBar(dc, s.frame.vscroll, true, s.vscroll);
    ScrollBar(dc, s.frame.hscroll, false, s.hscroll);
    if (!RectEmpty(s.frame.sizeBox))
        dc.FillSolidRect(&s.frame.sizeBox, GetSysColor(COLOR_BTNFACE));
    dc.DetachSurface();
    MarkComposeDirty(hwnd);
}
