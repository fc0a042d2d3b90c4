/*
 * Turns the frame's MDI calls into WM_MDI messages for the client window whose handle it keeps, so
 * the children and the active one are tracked there and not here. CreateClient has to make that
 * window before the other calls can have an effect. Shortcut keys and focus changes first ask the
 * client for the active child, and fall back on CFrameWnd or on the client itself when there is
 * none.
 */
#include "ui/MDIFrameWnd.h"

#include "ui/Keyboard.h"
#include "ui/MDIChildWnd.h"
#include "ui/MDIClient.h"

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*)
{
    return CreateClient(cs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    // A client that is still alive is kept, so a second call neither makes another one nor loses
    // its children.
    if (m_hWndMDIClient && ::IsWindow(m_hWndMDIClient))
        return TRUE;
    m_hWndMDIClient = CMDIClientWnd::CreateFor(m_hWnd, AFX_IDW_PANE_FIRST);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    const HWND active = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    // An active window whose object is not a CMDIChildWnd gives null.
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(active));
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDITile(int how)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(how), 0);
}

void CMDIFrameWnd::MDICascade(int how)
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, WPARAM(how), 0);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* active = MDIGetActive();
    // With no child active the frame answers for itself, so callers get a frame either way.
    return active ? static_cast<CFrameWnd*>(active) : this;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // A negative GetKeyState means the key is down: only Ctrl held with Alt up goes on to the
    // shortcuts.
    if (msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return CFrameWnd::PreTranslateMessage(msg);
    const HWND active = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    if (!active)
        return CFrameWnd::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case VK_F6:
    case VK_TAB:
        ::SendMessage(active, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return TRUE;
    case VK_F4:
        ::SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    default:
        return CFrameWnd::PreTranslateMessage(msg);
    }
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS && m_hWndMDIClient && ::IsWindow(m_hWndMDIClient)) {
        // The focus goes to the active child only while it is visible; otherwise the client takes
        // it.
        const HWND active = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
        ::SetFocus(active && ::IsWindowVisible(active) ? active : m_hWndMDIClient);
        return 0;
    }
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}
