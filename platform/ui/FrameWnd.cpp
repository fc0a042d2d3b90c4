/*
 * Creates frame windows and keeps their children fitted to them. The creation context travels
 * through CreateEx as the create parameter and comes back in OnCreate, which lets OnCreateClient
 * refuse the window. Each size change other than minimizing runs RecalcLayout: visible bars cut
 * their share from a common rectangle, and the client window gets the rest. The object ends with
 * its window, in PostNcDestroy.
 */
#include "ui/FrameWnd.h"

#include "ui/Cursor.h"
#include "ui/WinApp.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR,
                       DWORD exStyle, CCreateContext* context)
{
    // rectDefault leaves place and size to the window manager (and its width is no difference).
    const bool placed = rect.left != CW_USEDEFAULT;
    // For rectDefault the subtraction would not give a real size, so the default marker is passed
    // on instead.
    const int width = placed ? rect.right - rect.left : CW_USEDEFAULT;
    const int height = placed ? rect.bottom - rect.top : CW_USEDEFAULT;
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height, parent ? parent->m_hWnd : nullptr,
                    0, context);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    CString title;
    if (title.LoadString(resourceId)) {
        // A title resource may hold several parts: "Editor\nText" gives the title "Editor".
        const int lineBreak = title.Find('\n');
        if (lineBreak >= 0)
            title = title.Left(lineBreak);
    } else if (AfxGetApp() && AfxGetApp()->m_pszAppName) {
        title = AfxGetApp()->m_pszAppName;
    }
    // Nothing of this object may be used once Create failed: a refused frame deletes itself.
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(resourceId));
    if (!Create(nullptr, title, style, rectDefault, parent, nullptr, 0, context))
        return FALSE;
    if (icon) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    m_hAccelTable = LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (m_hAccelTable && TranslateAccelerator(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::PostNcDestroy()
{
    // No member may be touched after this, here or in a caller.
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    CCreateContext* context = static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr);
    // Returning -1 makes the creation fail.
    return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    return TRUE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no useful client area, and fitting the children to it would squash
    // them.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

HWND CFrameWnd::ClientWindow() const
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (UINT(::GetDlgCtrlID(child)) == AFX_IDW_PANE_FIRST)
            return child;
    }
    return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    SIZEPARENTPARAMS layout{};
    ::GetClientRect(m_hWnd, &layout.rect);
    // Found first so that the loop can pass it over: it must be placed only after all bars have
    // answered.
    const HWND client = ClientWindow();
    // Bars go first, in z-order; each takes its share off the edges.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child != client && ::IsWindowVisible(child))
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (client) {
        // With a client area of 400 by 300 and a bar taking 28 at the top, this is (0, 28, 400,
        // 300), a window 272 high. Bars that take too much leave size 0, not a negative one.
        const RECT& r = layout.rect;
        ::SetWindowPos(client, nullptr, r.left, r.top, std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
