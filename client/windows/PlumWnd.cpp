#include "windows/PlumWnd.h"

#include "base/Clock.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "schemes/SoundSystem.h"
#include "ui/AdjustWindowRect.h"
#include "ui/ControlMessageMap.h"
#include "ui/MDIFrameWnd.h"
#include "ui/Menu.h"
#include "ui/PropertySheet.h"
#include "ui/Timers.h"
#include "ui/WinApp.h"
#include "ui/SystemMetrics.h"
#include "ui/WindowDC.h"
#include "windows/ChildPlacement.h"
#include "windows/SwitchBarWnd.h"

#include <algorithm>

namespace {

// The timer that ends an activity flash; its number is far from those derived windows use.
constexpr UINT_PTR kFlashTimer = 0x504C;
// Timers are served only once the loop has run out of other work, which is when windows are
// composed: the first tick finds the outline on the screen, the second takes it away.
constexpr UINT kFlashFirstTick = 10;
// How long the outline stays on the screen: long enough to be seen.
constexpr UINT kFlashMilliseconds = 50;

bool HasSwitchBar()
{
    return g_switchBar != nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlumWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MDIACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_SYSCOMMAND()
    ON_COMMAND_RANGE(SC_SIZE, SC_RESTORE, OnSystemCommandItem)
END_MESSAGE_MAP()

int CPlumWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    if (!HasSwitchBar())
        return 0;
    // A second window for the same channel, nick or channel information is refused.
    if (!g_switchBar->AddWindow(this))
        return -1;
    m_registered = 1;
    return 0;
}

void CPlumWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (m_registered) {
        m_registered = 0;
        if (HasSwitchBar())
            g_switchBar->RemoveWindow(this);
    }
}

void CPlumWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
{
    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    // The pressed button follows the active window.
    if (HasSwitchBar() && ::IsWindow(g_switchBar->m_hWnd))
        g_switchBar->Invalidate(FALSE);
}

BOOL CPlumWnd::OnEraseBkgnd(CDC*)
{
    // Every window paints all of its client.
    return TRUE;
}

void CPlumWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (menu == nullptr)
        return;
    // A window minimised the framework's way (no switch bar) is as good as hidden.
    const bool shown = IsWindowVisible() && !IsIconic();
    ::EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (shown ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (shown ? MF_GRAYED : MF_ENABLED));
}

void CPlumWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    switch (id & 0xFFF0) {
    case SC_MINIMIZE:
        PlaySoundEvent("Window minimise");
        if (m_registered && HasSwitchBar()) {
            g_switchBar->MinimizeWindow(this);
            return;
        }
        break;
    case SC_RESTORE:
        PlaySoundEvent("Window restore");
        if (m_registered && HasSwitchBar()) {
            g_switchBar->RestoreWindow(this);
            return;
        }
        break;
    default:
        break;
    }
    CMDIChildWnd::OnSysCommand(id, lParam);
}

void CPlumWnd::OnSystemCommandItem(UINT id)
{
    switch (id) {
    case SC_CLOSE:
    case SC_MOVE:
    case SC_SIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_MINIMIZE:
    case SC_RESTORE:
        PostMessage(WM_SYSCOMMAND, id);
        break;
    default:
        break;
    }
}

void CPlumWnd::FlashActivity()
{
    const ULONGLONG now = GetTickCount64();
    // The cheap tests first: in a flood the window was marked moments ago and looks no further.
    const bool flash = m_flashStage == FlashNone && now - m_lastFlash > 500 && IsWindowVisible() &&
                       (GetMDIFrame() == nullptr || GetMDIFrame()->MDIGetActive() != this) &&
                       !(g_state.userPrefs != nullptr && g_state.userPrefs->m_StopBorderFlicker) &&
                       CWnd::GetForegroundWindow() != nullptr;
    m_lastFlash = now;
    // The outline must reach the screen, so it comes off from the loop, never after a sleep
    // here: the window is only composed once this handler has returned.
    if (flash && SetTimer(kFlashTimer, kFlashFirstTick, &CPlumWnd::FlashTick) != 0) {
        InvertOutline();
        m_flashStage = FlashDrawn;
    }
    if (m_registered && HasSwitchBar())
        g_switchBar->MarkActivity(this);
}

void CPlumWnd::FlashTick(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    auto* window = dynamic_cast<CPlumWnd*>(CWnd::FromHandle(hwnd));
    if (window == nullptr || window->m_flashStage == FlashNone) {
        ::KillTimer(hwnd, id);
        return;
    }
    if (window->m_flashStage == FlashDrawn && ::SetTimer(hwnd, id, kFlashMilliseconds, &CPlumWnd::FlashTick) != 0) {
        window->m_flashStage = FlashOnScreen;
        return;
    }
    ::KillTimer(hwnd, id);
    window->UndrawOutline();
}

void CPlumWnd::UndrawOutline()
{
    m_flashStage = FlashNone;
    // Drawn afresh rather than inverted back: the frame may have been painted meanwhile (a
    // change of activation), and a second inversion would then leave the outline behind.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is thinner than the outline (a maximised window) the client shows it too.
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    if (origin.x - window.left < 2)
        Invalidate(FALSE);
}

void CPlumWnd::InvertOutline()
{
    CRect r;
    GetWindowRect(&r);
    r.OffsetRect(-r.left, -r.top);
    CWindowDC dc(this);
    const RECT sides[4] = {{0, 0, r.right, 2},
                           {0, r.bottom - 2, r.right, r.bottom},
                           {0, 2, 2, r.bottom - 2},
                           {r.right - 2, 2, r.right, r.bottom - 2}};
    for (const RECT& side : sides)
        dc.InvertRect(&side);
}

void CPlumWnd::SizeClientTo(int width, int height)
{
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + width, window.Height() - client.Height() + height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlumWnd::BringForward()
{
    if (g_switchBar)
        g_switchBar->RestoreWindow(this);
    else if (CMDIFrameWnd* frame = GetMDIFrame()) {
        ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
        frame->MDIActivate(this);
    }
    SetFocus();
}

void CPlumWnd::MoveToStoredCorner(const char* positionName)
{
    POINT at{10, 10};
    if (g_state.userPrefs) {
        const RECT stored = g_state.userPrefs->GetChannelPosition(positionName);
        RECT area{};
        if (CWnd* main = AfxGetMainWnd())
            main->GetClientRect(&area);
        if (stored.left >= area.left && stored.left < area.right && stored.top >= area.top && stored.top < area.bottom)
            at = POINT{stored.left, stored.top};
    }
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlumWnd::PlaceAroundSheet(CWnd& sheet, const char* positionName)
{
    MoveToStoredCorner(positionName);
    CRect sheetRect;
    sheet.GetWindowRect(&sheetRect);
    SizeClientTo(sheetRect.Width(), sheetRect.Height());
    // The sheets are larger than the frame's first size: each opens whole, its pages not cut off.
    FitInsideFrame();
}

void CPlumWnd::FitInsideFrame()
{
    CMDIFrameWnd* frame = GetMDIFrame();
    CWnd* parent = GetParent();
    if (!frame || !parent || frame->IsIconic())
        return;
    CRect area;
    parent->GetClientRect(&area);
    CRect window = RectInParent(*this);
    const int wider = std::max(0, window.Width() - area.Width());
    const int taller = std::max(0, window.Height() - area.Height());
    if ((wider || taller) && !frame->IsZoomed()) {
        CRect outer;
        frame->GetWindowRect(&outer);
        const int screenWidth = ::GetSystemMetrics(SM_CXFULLSCREEN), screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);
        const int width = std::min(outer.Width() + wider, std::max(outer.Width(), screenWidth));
        const int height = std::min(outer.Height() + taller, std::max(outer.Height(), screenHeight));
        // The frame keeps its corner unless its new size would then leave the screen.
        const int left = std::max(0, std::min<int>(outer.left, screenWidth - width));
        const int top = std::max(0, std::min<int>(outer.top, screenHeight - height));
        frame->SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        parent->GetClientRect(&area);
    }
    const int left = std::max<int>(area.left, std::min<int>(window.left, area.right - window.Width()));
    const int top = std::max<int>(area.top, std::min<int>(window.top, area.bottom - window.Height()));
    if (left != window.left || top != window.top)
        SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPlumWnd::HoldSheet(CPropertySheet& sheet)
{
    if (!sheet.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return FALSE;
    sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rect;
    sheet.GetWindowRect(&rect);
    SizeClientTo(rect.Width(), rect.Height());
    return TRUE;
}

void CPlumWnd::KeepInsideClient()
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame == nullptr || frame->IsIconic())
        return;
    // The frame's edges as its own caption and border draw it: under a window manager the
    // frame's window starts below the manager's title bar, and windows would be pushed down by it.
    CRect outer, window;
    ::GetOwnFrameRect(frame->m_hWnd, &outer);
    GetWindowRect(&window);
    int dx = 0, dy = 0;
    if (window.right < outer.left + 70)
        dx = outer.left + 70 - window.right;
    else if (window.left > outer.right - 42)
        dx = outer.right - 42 - window.left;
    if (window.top < outer.top + 60)
        dy = outer.top + 60 - window.top;
    else if (window.top > outer.bottom - 34)
        dy = outer.bottom - 34 - window.top;
    if (dx == 0 && dy == 0)
        return;
    window.OffsetRect(dx, dy);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

CString CPlumWnd::GetClassWord() const
{
    return CString();
}

CString CPlumWnd::GetWindowName() const
{
    CString title;
    GetWindowText(title);
    const int space = title.Find(' ');
    return space < 0 ? title : title.Left(space);
}

int CPlumWnd::GetDCCId() const
{
    return -1;
}

BOOL CPlumWnd::CompleteNick(CString&) const
{
    return FALSE;
}
