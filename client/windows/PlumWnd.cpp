#include "windows/PlumWnd.h"

#include "base/Clock.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "schemes/SoundSystem.h"
#include "ui/ControlMessageMap.h"
#include "ui/MDIFrameWnd.h"
#include "ui/Menu.h"
#include "ui/WindowDC.h"

// The switch bar is not part of the program yet. The places marked "Switch bar" below are
// where this window registers with it: AddWindow on creation (a refusal, a second window for
// the same channel, nickname or channel-information name, fails the creation), RemoveWindow on
// destruction, a repaint on activation, MinimizeWindow and RestoreWindow for the system
// commands, MarkActivity on activity. Until it comes the framework minimises and restores.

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
    // Switch bar: if (!g_switchBar->AddWindow(this)) return -1;
    m_registered = 1;
    return 0;
}

void CPlumWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (m_registered) {
        m_registered = 0;
        // Switch bar: g_switchBar->RemoveWindow(this);
    }
}

void CPlumWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
{
    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    // Switch bar: g_switchBar->Invalidate(); (the pressed button follows the active window)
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
    const bool visible = IsWindowVisible() != FALSE;
    ::EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (visible ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (visible ? MF_GRAYED : MF_ENABLED));
}

void CPlumWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    switch (id & 0xFFF0) {
    case SC_MINIMIZE:
        PlaySoundEvent("Window minimise");
        // Switch bar: g_switchBar->MinimizeWindow(this); return;
        break;
    case SC_RESTORE:
        PlaySoundEvent("Window restore");
        // Switch bar: g_switchBar->RestoreWindow(this); return;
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
    CMDIFrameWnd* frame = GetMDIFrame();
    const bool flash = IsWindowVisible() && now - m_lastFlash > 500 &&
                       (frame == nullptr || frame->MDIGetActive() != this) &&
                       !(g_state.userPrefs != nullptr && g_state.userPrefs->m_StopBorderFlicker) &&
                       CWnd::GetForegroundWindow() != nullptr;
    m_lastFlash = now;
    if (flash)
        InvertOutline();
    // Switch bar: g_switchBar->MarkActivity(this);
    if (flash) {
        const ULONGLONG elapsed = GetTickCount64() - now;
        if (elapsed < 50)
            Sleep(DWORD(50 - elapsed));
        InvertOutline();
    }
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

void CPlumWnd::KeepInsideClient()
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame == nullptr || frame->IsIconic())
        return;
    CRect outer, window;
    frame->GetWindowRect(&outer);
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
