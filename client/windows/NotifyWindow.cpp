/*
 * Hosts the nick list in an MDI child window and keeps its place between openings. Creation takes
 * the stored place or computes a first one, then fills the list from the notify data; destruction
 * stores the place again. In between, nicks are added and removed through calls that do nothing
 * while the list has no window. The global pointer is set on construction and cleared when the
 * window is destroyed, or at the latest by the destructor.
 */
#include "windows/NotifyWindow.h"

#include "core/GlobalState.h"
#include "core/Notify.h"
#include "core/UserPrefs.h"
#include "ui/Cursor.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"

#include <algorithm>

CNotifyWindow* g_notifyWindow = nullptr;

namespace {

constexpr UINT kListId = 16385;
// The icons of the windows about people.
constexpr int kLargeIcon = 169;
constexpr int kSmallIcon = 156;

}  // namespace

BEGIN_MESSAGE_MAP(CNotifyWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNotifyWindow::CNotifyWindow()
{
    g_notifyWindow = this;
}

CNotifyWindow::~CNotifyWindow()
{
    // The comparison keeps an older object's end from clearing the pointer to a newer one.
    if (g_notifyWindow == this)
        g_notifyWindow = nullptr;
}

RECT CNotifyWindow::DefaultPosition()
{
    // Until the main frame exists its default size stands in for its client.
    LONG width = 600, height = 400;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (frame && ::IsWindow(frame->m_hWndMDIClient)) {
        RECT client{};
        ::GetClientRect(frame->m_hWndMDIClient, &client);
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    // A 600 by 400 client gives right 500 and bottom 300, so the window spans 340,100 to 500,300.
    // In a client 200 wide, right is 160 rather than 100, so left is 0 and never negative.
    const LONG right = std::max<LONG>(width - DefaultInset, DefaultWidth);
    const LONG bottom = std::max<LONG>(height - DefaultInset, DefaultHeight);
    return RECT{right - DefaultWidth, bottom - DefaultHeight, right, bottom};
}

BOOL CNotifyWindow::Create()
{
    CUserPrefs* prefs = g_state.userPrefs;
    const RECT place =
        prefs && prefs->HasChannelSettings(PositionName) ? prefs->GetChannelPosition(PositionName) : DefaultPosition();
    return CMDIChildWnd::Create(nullptr, "Notify people", PLUMWND_VISIBLE, place, nullptr);
}

int CNotifyWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    RECT client{};
    GetClientRect(&client);
    if (!m_list.Create(client, this, kListId))
        return -1;
    // Who is online already shows at once, not only from the next poll's reply.
    if (g_notify) {
        for (int i = 1; i < g_notify->GetCount(); ++i) {
            if (g_notify->IsOnline(i))
                AddNick(g_notify->GetNick(i));
        }
    }
    return 0;
}

void CNotifyWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    // Sizes that arrive before the list has a window go to the base class alone.
    if (m_list.m_hWnd)
        m_list.MoveWindow(0, 0, cx, cy);
}

void CNotifyWindow::OnClose()
{
    // Only the user closes the window this way; the program's end destroys it without asking.
    if (g_state.userPrefs)
        g_state.userPrefs->m_ShowNotifyPeople = 0;
    CPlumWnd::OnClose();
}

void CNotifyWindow::OnDestroy()
{
    if (g_state.userPrefs) {
        RECT place{};
        GetWindowRect(&place);
        // GetWindowRect gives screen coordinates, while a child window is created in its parent's
        // client coordinates, so the place is converted before it is stored.
        if (CWnd* client = GetParent())
            client->ScreenToClient(&place);
        g_state.userPrefs->SetChannelPosition(PositionName, place);
    }
    CPlumWnd::OnDestroy();
    if (g_notifyWindow == this)
        g_notifyWindow = nullptr;
}

void CNotifyWindow::AddNick(const CString& nick)
{
    // FindStringExact ignores case and, from -1, searches the whole list: with "Bob" listed, "bob"
    // is not added again.
    if (m_list.m_hWnd && m_list.FindStringExact(-1, nick) == LB_ERR)
        m_list.AddString(nick);
}

void CNotifyWindow::RemoveNick(const CString& nick)
{
    if (!m_list.m_hWnd)
        return;
    const int index = m_list.FindStringExact(-1, nick);
    if (index != LB_ERR)
        m_list.DeleteString(UINT(index));
}

void CNotifyWindow::RemoveAll()
{
    if (m_list.m_hWnd)
        m_list.ResetContent();
}
