/*
 * Runs a bar along the bottom of the frame with a button for each window added to it, and a lag
 * reading at its right end. Clicks restore, minimise or activate the windows, and the windows' own
 * calls change the button state that painting shows. Arrange works out the layout afresh from the
 * client width, the button count and m_first; painting, hit testing and paging all go through it,
 * so they agree. m_pressed and m_chosen are indexes into m_buttons and have to be corrected when a
 * button is removed. A window must be added before the calls that change its button, since an
 * unknown one is reported as a bug.
 */
#include "windows/SwitchBarWnd.h"

#include "core/GlobalState.h"
#include "core/Notify.h"
#include "core/ReportBug.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "gfx/Bitmap.h"
#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/ClientDC.h"
#include "ui/DialogTemplate.h"
#include "ui/MDIFrameWnd.h"
#include "ui/Menu.h"
#include "schemes/SoundSystem.h"
#include "windows/GlobalPalette.h"
#include "windows/PaletteDC.h"
#include "windows/PlumWnd.h"

#include <algorithm>
#include <climits>

// The bar now in use: set by the constructor and cleared by the destructor, so it is null while
// there is no bar.
CSwitchBarWnd* g_switchBar = nullptr;

namespace {

constexpr const char* kTemplate = "SwitchBarWnd";
constexpr UINT kBarId = 0xE880;
constexpr UINT_PTR kLagTimer = 1;
constexpr int kLagWidth = 50;      // the right end that holds the lag
// Five pixels less than kLagWidth, which leaves a gap between the buttons or arrows and the text.
constexpr int kLagTextWidth = 45;
constexpr int kMaxButton = 170;
constexpr int kMinButton = 10;
constexpr int kArrowWidth = 16;    // each of the two paging arrows
constexpr int kIconLeft = 5;
// The icon ends at 5 + 16 = 21, so the caption starts two pixels after it.
constexpr int kCaptionLeft = 23;

const COLORREF kLightGrey = RGB(192, 192, 192);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

// The bar draws everything itself; its template only gives it a default size.
const DialogTemplate kBarTemplate{WS_CHILD, 0, 0, 0, 300, 12, "", "MS Sans Serif", 8, {}};
const ResourceEntry kResources[] = {DialogResource(kTemplate, kBarTemplate)};
// Objects in one source file are built in order of definition, so the template and the entry have
// to stand above this registration.
const ResourceRegistration kRegistration(kResources);

// A channel shows its name without the topic, a nick without its address.
CString ShortCaption(const CString& title)
{
    const int space = title.Find(' ');
    if (space < 0 || space + 1 >= title.GetLength())
        return title;
    const char next = title[space + 1];
    // Only a space followed by '-' or '(' cuts the title: "#chat - welcome" becomes "#chat", while
    // "My notes" stays whole because 'n' follows its space. Only the first space is looked at.
    return next == '-' || next == '(' ? title.Left(space) : title;
}

// Transfers report file sizes: the bar's length is worked out wide enough for any of them.
int ProgressLength(LONGLONG value, LONGLONG maximum, int span)
{
    if (maximum <= 0 || span <= 0)
        return 0;
    // Clamping keeps the bar inside its span when the value is negative or has passed the maximum.
    value = std::clamp<LONGLONG>(value, 0, maximum);
    // The product is taken in 128 bits because a large size times the span could overflow 64. With
    // three quarters done and a span of 163 the result is 122, rounded down.
    return int(static_cast<__int128>(value) * span / maximum);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSwitchBarWnd, CDialogBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_CANCELMODE()
    ON_COMMAND(ID_CLOSE_WINDOW, OnCloseWindow)
    ON_COMMAND(ID_SHOW_WINDOW, OnShowWindowCommand)
END_MESSAGE_MAP()

CSwitchBarWnd::CSwitchBarWnd()
{
    g_switchBar = this;
    // The raster font this size was chosen for is never smaller than 8 points.
    m_font.CreatePointFont(80, "MS Sans Serif");
    // A null window gives the screen's DC, since the bar has no window of its own yet.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&m_font);
    m_textHeight = dc.GetTextExtent("AJKLpywm", 8).cy;
    // The font is taken out again before the DC goes, because m_font outlives it.
    dc.SelectObject(old);
}

CSwitchBarWnd::~CSwitchBarWnd()
{
    // A bar made later may have taken the pointer over, and then it must be left alone.
    if (g_switchBar == this)
        g_switchBar = nullptr;
}

BOOL CSwitchBarWnd::Create(CWnd* frame)
{
    return CDialogBar::Create(frame, kTemplate, CBRS_BOTTOM, kBarId);
}

CSize CSwitchBarWnd::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CDialogBar::CalcFixedLayout(stretch, horizontal);
    // The base class decides the width; the height it took from the template is replaced.
    size.cy = GetBarHeight();
    return size;
}

int CSwitchBarWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialogBar::OnCreate(cs) == -1)
        return -1;
    RealizeAppPalette(this);
    if (g_timer != nullptr)
        g_timer->AddWindowTimer(m_hWnd, 1, kLagTimer);
    return 0;
}

void CSwitchBarWnd::OnDestroy()
{
    if (g_timer != nullptr)
        g_timer->RemoveWindowTimer(m_hWnd, kLagTimer);
    // Done while m_hWnd is still valid, since EndPress compares it with the capture window and
    // invalidates through it.
    EndPress();
    CDialogBar::OnDestroy();
}

BOOL CSwitchBarWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The bar's own commands first; the rest go to the frame as for any dialog bar.
    if (CWnd::OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CDialogBar::OnCommand(wParam, lParam);
}

// The buttons.

BOOL CSwitchBarWnd::AddWindow(CPlumWnd* window)
{
    const CString word = window->GetClassWord();
    // For these three kinds a second window of the same name, ignoring case, is refused with FALSE
    // and gets no button. Windows of other kinds may share a name.
    if (word == "CChanWnd" || word == "CMessageWnd" || word == "CChanInfoWindow") {
        const CString name = window->GetWindowName();
        for (const Button& b : m_buttons) {
            if (b.window->GetClassWord() == word && b.window->GetWindowName().CompareNoCase(name) == 0)
                return FALSE;
        }
    }
    // Only the pointer is kept, so RemoveWindow has to be called before the window object is
    // destroyed.
    m_buttons.push_back(Button{window});
    Invalidate(TRUE);
    return TRUE;
}

void CSwitchBarWnd::RemoveWindow(CPlumWnd* window)
{
    PlaySoundEvent("Window close");
    const int index = ButtonOf(window, __LINE__);
    if (index < 0)
        return;
    m_buttons.erase(m_buttons.begin() + index);
    // Indexes above the gap move down by one: with button 2 removed, a choice of 4 becomes 3 and
    // still means the same window. A choice of the removed button becomes -1, which
    // GetButtonWindow answers with null.
    if (m_chosen == index)
        m_chosen = -1;
    else if (m_chosen > index)
        --m_chosen;
    // A press on this button comes to nothing; one on a later button follows it down.
    if (m_pressed == index) {
        // The mouse stays captured here; the coming button-up finds no pressed index, does nothing
        // but end the press, and so releases it.
        m_pressed = -1;
        m_pressedShown = false;
    } else if (m_pressed > index) {
        --m_pressed;
    }
    Invalidate(TRUE);
}

void CSwitchBarWnd::MinimizeWindow(CPlumWnd* window)
{
    const int index = ButtonOf(window, __LINE__);
    if (index < 0 || m_buttons[index].hidden)
        return;
    // Asked before hidden is set, because IsActive answers false for a hidden button.
    const bool wasActive = IsActive(m_buttons[index]);
    m_buttons[index].hidden = 1;
    window->ShowWindow(SW_HIDE);
    if (wasActive) {
        // Hiding an MDI child does not by itself activate another one, so the frame is told to
        // move on.
        if (CMDIFrameWnd* frame = window->GetMDIFrame())
            frame->MDINext();
    }
    InvalidateButton(index);
}

void CSwitchBarWnd::RestoreWindow(CPlumWnd* window)
{
    const int index = ButtonOf(window, __LINE__);
    if (index < 0)
        return;
    m_buttons[index].hidden = 0;
    m_buttons[index].activity = 0;
    // If the button is on another page, the bar pages to it, so the restored window's button can
    // be seen.
    BringIntoSight(index);
    window->ShowWindow(window->IsIconic() ? SW_RESTORE : SW_SHOW);
    if (CMDIFrameWnd* frame = window->GetMDIFrame())
        frame->MDIActivate(window);
    // Comes last, when the window has its restored size and place.
    window->KeepInsideClient();
    Invalidate(FALSE);
}

void CSwitchBarWnd::MarkActivity(CPlumWnd* window)
{
    const int index = ButtonOf(window, __LINE__);
    if (index < 0)
        return;
    Button& b = m_buttons[index];
    const bool redWhileShown = g_state.userPrefs != nullptr && g_state.userPrefs->m_NonMinimisedRed;
    // A hidden window is marked in any case. One that is shown but not active is marked only if
    // the preference asks for it, and without preferences loaded it is not.
    if (b.hidden || (redWhileShown && !IsActive(b)))
        b.activity = 1;
    InvalidateButton(index);
}

void CSwitchBarWnd::SetWindowValues(CPlumWnd* window, LONGLONG value, LONGLONG maximum)
{
    const int index = ButtonOf(window, __LINE__);
    if (index < 0)
        return;
    // A maximum of 0 switches the progress bar off, as DrawButton tests for it.
    m_buttons[index].value = value;
    m_buttons[index].maximum = maximum;
    InvalidateButton(index);
}

CPlumWnd* CSwitchBarWnd::FindByName(const char* classWord, const CString& name) const
{
    for (const Button& b : m_buttons) {
        // The class word must match exactly, the name without regard to case; the first match in
        // button order wins.
        if (b.window->GetClassWord() == classWord && b.window->GetWindowName().CompareNoCase(name) == 0)
            return b.window;
    }
    return nullptr;
}

CPlumWnd* CSwitchBarWnd::FindChannelWindow(const CString& name) const
{
    return FindByName("CChanWnd", name);
}

CPlumWnd* CSwitchBarWnd::FindMessageWindow(const CString& nick) const
{
    return FindByName("CMessageWnd", nick);
}

CPlumWnd* CSwitchBarWnd::FindTextWindow(const CString& name) const
{
    return FindByName("CTextWindow", name);
}

CPlumWnd* CSwitchBarWnd::FindDCCWindow(int id) const
{
    for (const Button& b : m_buttons) {
        const int port = b.window->GetDCCId();
        // Only the low 16 bits are compared, so an id of 70000 finds a window whose number is
        // 4464. Windows giving a negative number are passed over.
        if (port >= 0 && b.window->GetClassWord() == "CDCCWnd" && (port & 0xFFFF) == (id & 0xFFFF))
            return b.window;
    }
    return nullptr;
}

int CSwitchBarWnd::FindIndex(const CPlumWnd* window) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].window == window)
            return int(i);
    }
    return -1;
}

// Unlike FindIndex, which simply returns -1, this also reports an unknown window. The caller
// passes its own __LINE__, so the report points to the method that was misused.
int CSwitchBarWnd::ButtonOf(const CPlumWnd* window, int line) const
{
    const int index = FindIndex(window);
    if (index < 0)
        ReportBug("SwitchBarWnd", line);
    return index;
}

CPlumWnd* CSwitchBarWnd::GetButtonWindow(int index) const
{
    // The range check lets callers pass an index of -1 and get null.
    return index >= 0 && index < GetButtonCount() ? m_buttons[index].window : nullptr;
}

BOOL CSwitchBarWnd::IsHidden(const CPlumWnd* window) const
{
    const int index = FindIndex(window);
    return index >= 0 && m_buttons[index].hidden;
}

BOOL CSwitchBarWnd::HasActivity(const CPlumWnd* window) const
{
    const int index = FindIndex(window);
    return index >= 0 && m_buttons[index].activity;
}

bool CSwitchBarWnd::IsActive(const Button& button) const
{
    // Tested first because the frame could still hold a hidden window as its active child.
    if (button.hidden)
        return false;
    CMDIFrameWnd* frame = button.window->GetMDIFrame();
    return frame != nullptr && frame->MDIGetActive() == button.window;
}

// Geometry.

CSwitchBarWnd::Arrangement CSwitchBarWnd::Arrange() const
{
    Arrangement a;
    const int count = GetButtonCount();
    if (count == 0)
        return a;
    RECT client{};
    GetClientRect(&client);
    const int room = std::max(0, int(client.right) - kLagWidth);
    // The buttons share the room evenly within the limits. With a client width of 800 the room is
    // 750: three buttons would get 250 each and are held to 170, while 100 buttons would get 7 and
    // are raised to 10.
    a.width = std::clamp(room / count, kMinButton, kMaxButton);
    if (a.width * count <= room) {
        a.shown = count;
        return a;
    }
    // Too many for the bar: as many as fit before the arrows, paged by them.
    a.arrows = std::max(0, room - 2 * kArrowWidth);
    a.shown = a.arrows / a.width;
    // m_first may be out of date after a removal or a resize, so it is clamped on each use. With
    // 71 of 100 shown, the first lies between 0 and 29.
    a.first = std::clamp(m_first, 0, count - a.shown);
    return a;
}

int CSwitchBarWnd::GetButtonWidth() const
{
    return Arrange().width;
}

RECT CSwitchBarWnd::GetButtonRect(int index) const
{
    const Arrangement a = Arrange();
    // A button on another page gets an empty rectangle, which InvalidateButton takes as nothing to
    // redraw.
    if (index < a.first || index >= a.first + a.shown)
        return RECT{};
    RECT client{};
    GetClientRect(&client);
    const int left = (index - a.first) * a.width;
    return RECT{left, 0, left + a.width, client.bottom};
}

RECT CSwitchBarWnd::GetArrowRect(int direction) const
{
    const Arrangement a = Arrange();
    // A negative arrows value means that everything fits and there are no arrows; the other
    // geometry methods test it the same way.
    if (a.arrows < 0)
        return RECT{};
    RECT client{};
    GetClientRect(&client);
    const int left = a.arrows + (direction < 0 ? 0 : kArrowWidth);
    return RECT{left, 0, left + kArrowWidth, client.bottom};
}

int CSwitchBarWnd::ButtonAt(POINT point) const
{
    const Arrangement a = Arrange();
    RECT client{};
    GetClientRect(&client);
    // While the mouse is captured, points outside the bar arrive too. Without this test x = -5
    // divided by 10 would give slot 0 and count as the first button. The width test also prevents
    // a division by zero when there are no buttons.
    if (a.width == 0 || point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom)
        return -1;
    const int slot = point.x / a.width;
    return slot < a.shown ? a.first + slot : -1;
}

void CSwitchBarWnd::Page(int direction)
{
    const Arrangement a = Arrange();
    if (a.arrows < 0)
        return;
    // Moves by a whole page, or by one button when none fits. With 71 of 100 shown, paging on from
    // 0 stops at 29, so the last page is full; paging back from there gives 0.
    m_first = std::clamp(a.first + direction * std::max(1, a.shown), 0, GetButtonCount() - a.shown);
    Invalidate(FALSE);
}

void CSwitchBarWnd::BringIntoSight(int index)
{
    const Arrangement a = Arrange();
    if (a.arrows < 0 || a.shown == 0 || (index >= a.first && index < a.first + a.shown))
        return;
    // Scrolls no further than needed: a button before the page becomes its first, one after it
    // becomes its last. Index 80 with 71 shown gives a first of 10, so 10 to 80 are seen.
    m_first = index < a.first ? index : index - a.shown + 1;
    Invalidate(FALSE);
}

void CSwitchBarWnd::InvalidateButton(int index)
{
    const RECT r = GetButtonRect(index);
    if (r.right > r.left)
        InvalidateRect(&r, FALSE);
}

RECT CSwitchBarWnd::LagArea() const
{
    RECT client{};
    GetClientRect(&client);
    return RECT{client.right - kLagWidth, 0, client.right, client.bottom};
}

int CSwitchBarWnd::LagSeconds() const
{
    // Whole seconds, rounded down, so 9999 reads as 9. The cap keeps the conversion to int in
    // range.
    return int(std::min<ULONGLONG>(GetLag() / 1000, INT_MAX));
}

ULONGLONG CSwitchBarWnd::GetLag() const
{
    return g_notify != nullptr ? g_notify->TimeSinceReply() : 0;
}

// Drawing.

void CSwitchBarWnd::DrawButton(CDC* dc, int index, int width, int height)
{
    // The button is composed in memory and copied in one step, so no half-drawn state shows on the
    // screen. If the bitmap can't be made, the button is left as it was.
    CDC image;
    CBitmap bitmap;
    if (!image.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, width, height))
        return;
    CBitmap* oldBitmap = image.SelectObject(&bitmap);
    CFont* oldFont = image.SelectObject(&m_font);
    image.SetBkMode(TRANSPARENT);

    Button& b = m_buttons[index];
    const bool active = IsActive(b);
    // The active window's button looks pressed all the time; another one does so only while the
    // mouse holds it down and is over it.
    const bool pressed = active || (m_captured && m_pressed == index && m_pressedShown);
    const RECT r{0, 0, width, height};
    bool progress = false;
    if (pressed) {
        image.FillSolidRect(&r, kWhite);
        image.Draw3dRect(&r, kBlack, kWhite);
        const RECT inner{1, 1, width - 1, height - 1};
        image.Draw3dRect(&inner, kGrey, kLightGrey);
    } else {
        image.FillSolidRect(&r, kLightGrey);
        image.Draw3dRect(&r, kWhite, kBlack);
        const RECT inner{1, 1, width - 1, height - 1};
        image.Draw3dRect(&inner, kLightGrey, kGrey);
        if (b.maximum != 0) {
            progress = true;
            // Progress is drawn only on a raised button. At a width of 170 a full bar is 163 long
            // and runs from 4 to 167, inside the edges.
            image.FillSolidRect(4, 4, ProgressLength(b.value, b.maximum, width - 7), height - 8, kBlack);
        }
    }
    // The picture moves with the pressed look: the icon goes one pixel down, the caption one down
    // and one right.
    const int shift = pressed ? 1 : 0;
    if (HICON icon = b.window->GetIcon(FALSE))
        image.DrawIconEx(kIconLeft, (height - 16) / 2 + shift, icon, 16, 16);

    // Looking at a window is seeing its activity.
    if (active)
        b.activity = 0;
    COLORREF colour = kBlack;
    // The order sets the priority: red for activity wins over grey for hidden, and both win over
    // the white used with a progress bar.
    if (b.activity)
        colour = kRed;
    else if (b.hidden)
        colour = kGrey;
    else if (progress)
        colour = kWhite;
    image.SetTextColor(colour);
    CString title;
    b.window->GetWindowText(title);
    RECT caption{kCaptionLeft + shift, shift, width - 5 + shift, height + shift};
    image.DrawText(ShortCaption(title), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    dc->BitBlt(GetButtonRect(index).left, 0, width, height, &image, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before it is destroyed, because GDI does not delete a
    // bitmap that is still selected.
    image.SelectObject(oldFont);
    image.SelectObject(oldBitmap);
}

void CSwitchBarWnd::DrawArrow(CDC* dc, const RECT& r, int direction, bool enabled)
{
    dc->FillSolidRect(&r, kLightGrey);
    dc->Draw3dRect(&r, kWhite, kBlack);
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    dc->Draw3dRect(&inner, kLightGrey, kGrey);
    // A triangle pointing the way it pages, grey when there is nothing more that way.
    const COLORREF ink = enabled ? kBlack : kGrey;
    const int middleX = (r.left + r.right) / 2;
    const int middleY = (r.top + r.bottom) / 2;
    // Four one-pixel columns of heights 1, 3, 5 and 7 build the triangle, starting at its tip:
    // rightwards from the tip for the left arrow, leftwards for the right one.
    for (int k = 0; k < 4; ++k) {
        const int x = direction < 0 ? middleX - 2 + k : middleX + 1 - k;
        dc->FillSolidRect(x, middleY - k, 1, 2 * k + 1, ink);
    }
}

void CSwitchBarWnd::OnPaint()
{
    CPaletteDC dc(this);
    RECT client{};
    GetClientRect(&client);
    const Arrangement a = Arrange();
    const int height = client.bottom;
    for (int i = a.first; i < a.first + a.shown; ++i)
        DrawButton(&dc, i, a.width, height);
    const int end = a.width * a.shown;
    // Fills everything after the last button, including the ground under the arrows and the lag
    // text, so both must be drawn afterwards.
    if (end < client.right)
        dc.FillSolidRect(end, 0, client.right - end, height, kLightGrey);
    if (a.arrows >= 0) {
        DrawArrow(&dc, GetArrowRect(-1), -1, a.first > 0);
        DrawArrow(&dc, GetArrowRect(+1), +1, a.first + a.shown < GetButtonCount());
    }

    const int seconds = LagSeconds();
    RECT area{client.right - kLagTextWidth, 0, client.right, height};
    // Only the update is painted: a paint for a button alone leaves the lag as it was drawn.
    const RECT& painted = dc.m_ps.rcPaint;
    // Recorded only if the whole text area is being repainted. Otherwise m_lagShown could hold a
    // new value while the screen still shows the old one, and OnTimer would see no reason to
    // redraw.
    if (painted.left <= area.left && painted.top <= area.top && painted.right >= area.right && painted.bottom >= area.bottom)
        m_lagShown = seconds;
    CString text;
    text.Format("Lag %is", seconds);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(seconds >= 10 ? kRed : kBlack);
    dc.DrawText(text, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CSwitchBarWnd::OnSize(UINT, int, int)
{
    Invalidate(FALSE);
}

void CSwitchBarWnd::OnTimer(UINT_PTR id)
{
    if (id != kLagTimer)
        return;
    // Drawn again only when it reads otherwise: a client at rest draws nothing.
    if (LagSeconds() != m_lagShown) {
        const RECT lag = LagArea();
        InvalidateRect(&lag, FALSE);
    }
    // A window may go while another is moved: each is looked up again.
    std::vector<HWND> windows;
    // Handles are collected first, since a removal during the loop below would invalidate an
    // iterator over m_buttons.
    for (const Button& b : m_buttons)
        windows.push_back(b.window->m_hWnd);
    for (HWND hwnd : windows) {
        if (!::IsWindow(hwnd))
            continue;
        // The handle is turned back into an object, and the cast gives null if that object isn't a
        // CPlumWnd.
        if (auto* window = dynamic_cast<CPlumWnd*>(CWnd::FromHandle(hwnd)))
            window->KeepInsideClient();
    }
}

// The mouse.

void CSwitchBarWnd::OnLButtonDown(UINT, CPoint point)
{
    // Arrows act on the press itself and take no capture. When there are none their rectangles are
    // empty and contain no point.
    for (const int direction : {-1, +1}) {
        const RECT arrow = GetArrowRect(direction);
        if (CRect(arrow).PtInRect(point)) {
            Page(direction);
            return;
        }
    }
    const int index = ButtonAt(point);
    if (index < 0)
        return;
    // With the capture the button-up reaches the bar even if the mouse has left it.
    SetCapture();
    m_captured = true;
    m_pressed = index;
    m_pressedShown = true;
    InvalidateButton(index);
}

void CSwitchBarWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second click on a button (restoring what the first minimised) is a click too.
    OnLButtonDown(flags, point);
}

void CSwitchBarWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_captured || m_pressed < 0)
        return;
    // Dragging off the button raises it and dragging back presses it again; where the mouse is
    // last seen decides whether the release counts as a click.
    const bool over = ButtonAt(point) == m_pressed;
    if (over == m_pressedShown)
        return;
    m_pressedShown = over;
    InvalidateButton(m_pressed);
}

void CSwitchBarWnd::OnLButtonUp(UINT, CPoint)
{
    if (!m_captured)
        return;
    // The index and the verdict are read before EndPress, which clears both.
    const int index = m_pressed;
    const bool clicked = m_pressedShown && index >= 0 && index < GetButtonCount();
    EndPress();
    if (!clicked)
        return;
    Button& b = m_buttons[index];
    CPlumWnd* window = b.window;
    // A hidden window is restored, the active one minimised, and any other brought to the front.
    // Hidden is tested first because IsActive is false for it as well.
    if (b.hidden) {
        PlaySoundEvent("Window restore");
        RestoreWindow(window);
    } else if (IsActive(b)) {
        PlaySoundEvent("Window minimise");
        MinimizeWindow(window);
    } else {
        PlaySoundEvent("Switch to different window");
        if (CMDIFrameWnd* frame = window->GetMDIFrame())
            frame->MDIActivate(window);
    }
    Invalidate(FALSE);
}

void CSwitchBarWnd::OnCancelMode()
{
    EndPress();
}

// Ends a press however it came about: by release, cancel or destruction of the bar. With no press
// under way it changes nothing.
void CSwitchBarWnd::EndPress()
{
    const bool captured = m_captured;
    // The state is cleared before the capture is released, because ReleaseCapture sends messages
    // at once and their handlers should find the press already over.
    m_captured = false;
    m_pressedShown = false;
    // The button is redrawn raised while its index is still known; the range test covers a press
    // whose button has gone.
    if (m_pressed >= 0 && m_pressed < GetButtonCount())
        InvalidateButton(m_pressed);
    m_pressed = -1;
    // Another window may have taken the capture meanwhile, and it must not lose it.
    if (captured && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CSwitchBarWnd::OnRButtonUp(UINT, CPoint point)
{
    const int index = ButtonAt(point);
    if (index < 0)
        return;
    // Remembered for OnCloseWindow and OnShowWindowCommand, which get no index with their command.
    // RemoveWindow keeps it pointing at the same window.
    m_chosen = index;
    const HWND window = m_buttons[index].window->m_hWnd;
    // TrackPopupMenu wants screen coordinates, while the mouse message gives client ones.
    ClientToScreen(&point);
    // Owned by the window: its choices come to it as commands, which it turns into system
    // commands.
    ::TrackPopupMenu(::GetSystemMenu(window, FALSE), TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window,
                     nullptr);
}

void CSwitchBarWnd::OnCloseWindow()
{
    if (CPlumWnd* window = GetButtonWindow(m_chosen))
        window->PostMessage(WM_CLOSE);
}

void CSwitchBarWnd::OnShowWindowCommand()
{
    CPlumWnd* window = GetButtonWindow(m_chosen);
    if (window == nullptr)
        return;
    const Button& b = m_buttons[m_chosen];
    if (b.hidden) {
        PlaySoundEvent("Window restore");
        RestoreWindow(window);
    } else if (!IsActive(b)) {
        // A window that is already active is left alone here, whereas a click on its button would
        // minimise it.
        PlaySoundEvent("Switch to different window");
        if (CMDIFrameWnd* frame = window->GetMDIFrame())
            frame->MDIActivate(window);
    }
}
