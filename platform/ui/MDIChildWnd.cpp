/*
 * Creates MDI child windows and turns requests to activate, maximise, restore or destroy them into
 * messages to the client window, their parent, which carries them out. Which child is active is
 * not stored here but asked of the client each time. DefWindowProc sends the window's own events,
 * such as gaining the focus or being minimised, down the same path before the frame's default
 * handling.
 */
#include "ui/MDIChildWnd.h"

#include "ui/MDIClient.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"

HWND CMDIChildWnd::Client() const
{
    return ::GetParent(m_hWnd);
}

BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    if (!parent)
        parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!parent || !parent->m_hWndMDIClient) {
        // Refused as CreateEx refuses: a window that cannot open deletes itself, which is what
        // every caller that made it with new counts on.
        PostNcDestroy();
        return FALSE;
    }
    const HWND client = parent->m_hWndMDIClient;
    RECT r = rect;
    if (rect.left == CW_USEDEFAULT)
        r = CMDIClientWnd::DefaultRectFor(client);
    // Asked before the new child exists, since the state to take over is that of the child active
    // until now.
    BOOL wasMaximised = FALSE;
    ::SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&wasMaximised));
    // Made hidden and then shown, so that it is complete when it first appears and activated.
    const bool visible = (style & WS_VISIBLE) != 0;
    if (!CreateEx(WS_EX_MDICHILD, className, title, (style | WS_CHILD) & ~WS_VISIBLE, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, client, 0, context))
        return FALSE;
    // From here on the object may have deleted itself: only the handle is used.
    const HWND self = m_hWnd;
    // Showing comes before activating because the client gives the focus only to a child that is
    // visible.
    if (visible) {
        ::ShowWindow(self, wasMaximised ? SW_MAXIMIZE : SW_SHOW);
        ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(self), 0);
    }
    // Handlers run by the show and the activation may have destroyed the window, so success means
    // that it still exists.
    return ::IsWindow(self);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The frame is two levels up: the child's parent is the client, and the client's parent is the
    // frame. The result is null when that window is not an MDI frame.
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(::GetParent(Client())));
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessage(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessage(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND client = Client();
    const auto isActive = [&] { return reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == m_hWnd; };
    switch (message) {
    case WM_CHILDACTIVATE:
        MDIActivate();
        return 0;
    case WM_SETFOCUS:
        // The client sets the focus while activating, so this can arrive when the child is active
        // already and there is nothing left to do.
        if (!isActive())
            MDIActivate();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system and must be masked off
        // before comparing.
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
            ::SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(m_hWnd), 0);
            return 0;
        case SC_PREVWINDOW:
            ::SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(m_hWnd), 1);
            return 0;
        default:
            break;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && isActive())
            ::SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    default:
        break;
    }
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}
