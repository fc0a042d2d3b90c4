/*
 * Opens MDI child windows of a requested client size on behalf of plug-ins and keeps a list of the
 * open ones. Open checks the size and creates the window, and OnCreate then sizes it, moves it
 * into reach and lists it. OnDestroy undoes this, taking the handle off the list and out of the
 * plug-in, so the plug-in must outlive its windows.
 */
#include "dcc/RealWindow.h"

#include "dcc/PlugIn.h"
#include "ui/DialogManager.h"
#include "ui/MDIFrameWnd.h"

#include <algorithm>

namespace {

std::vector<HWND> g_realWindows;

}  // namespace

BEGIN_MESSAGE_MAP(CRealWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HWND CRealWindow::Open(CPlugIn* plugIn, const CString& title, intptr_t width, intptr_t height, bool resizable)
{
    // The upper limit makes the casts to int below lossless.
    if (!plugIn || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return nullptr;
    auto* window = new CRealWindow(plugIn, int(width), int(height));
    const DWORD style = resizable ? PLUMWND_VISIBLE : PLUMWND_FIXED_VISIBLE;
    if (!window->CMDIChildWnd::Create(nullptr, title, style, rectDefault, nullptr))
        return nullptr;
    // By now OnCreate has run, so the window is sized and listed; OnDestroy makes the matching
    // RemoveWindow call.
    plugIn->AddWindow(window->m_hWnd);
    return window->m_hWnd;
}

const std::vector<HWND>& CRealWindow::All()
{
    return g_realWindows;
}

void CRealWindow::DestroyAll()
{
    // Each destruction takes its window off the list.
    while (!g_realWindows.empty()) {
        const HWND window = g_realWindows.front();
        ::DestroyWindow(window);
        // OnDestroy has normally removed the handle already. Removing it again ends the loop even
        // when DestroyWindow fails, which would otherwise leave the same front entry for ever.
        g_realWindows.erase(std::remove(g_realWindows.begin(), g_realWindows.end(), window), g_realWindows.end());
    }
}

CRealWindow::CRealWindow(CPlugIn* plugIn, int width, int height) : m_plugIn(plugIn), m_width(width), m_height(height)
{
}

int CRealWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SizeClientTo(m_width, m_height);
    // Reachable inside the main frame's MDI client area: at least 100 pixels of it inside.
    CRect window, client;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent()) {
        // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
        // client coordinates.
        parent->ScreenToClient(&window);
        parent->GetClientRect(&client);
        int left = window.left, top = window.top;
        if (left > client.Width() - 100)
            left = client.Width() - 100;
        if (top > client.Height() - 100)
            top = client.Height() - 100;
        // Comes after the limit above: a parent 60 wide gives 60 - 100 = -40, raised here to 0.
        // With a parent 800 wide, a left of 750 becomes 700.
        left = std::max(left, 0);
        top = std::max(top, 0);
        SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    g_realWindows.push_back(m_hWnd);
    return 0;
}

BOOL CRealWindow::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without painting it, which avoids a flash behind the
    // plug-in's child.
    return TRUE;
}

void CRealWindow::OnSetFocus(CWnd* oldWnd)
{
    CPlumWnd::OnSetFocus(oldWnd);
    if (HWND child = ::GetDlgItem(m_hWnd, 1))
        ::SetFocus(child);
}

void CRealWindow::OnSize(UINT type, int cx, int cy)
{
    CPlumWnd::OnSize(type, cx, cy);
    if (type == SIZE_RESTORED) {
        if (HWND child = ::GetDlgItem(m_hWnd, 1))
            ::MoveWindow(child, 0, 0, cx, cy, TRUE);
    }
}

void CRealWindow::OnDestroy()
{
    g_realWindows.erase(std::remove(g_realWindows.begin(), g_realWindows.end(), m_hWnd), g_realWindows.end());
    m_plugIn->RemoveWindow(m_hWnd);
    CPlumWnd::OnDestroy();
}
