/*
 * Keeps one text pane as large as its window's client area: OnCreate builds it at 10 by 10 pixels,
 * and OnSize stretches it whenever the window changes size.
 */
#include "windows/BackgroundWindow.h"

#include "windows/OutputWnd.h"

namespace {

constexpr UINT kPaneId = 16385;

}  // namespace

BEGIN_MESSAGE_MAP(CBackgroundWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CBackgroundWindow::CBackgroundWindow() = default;

CBackgroundWindow::~CBackgroundWindow()
{
    // The pane goes first: it is a child of this window.
    m_pane.reset();
    DestroyWindow();
}

int CBackgroundWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pane = std::make_unique<COutputWnd>(1);
    if (!m_pane->Create(RECT{0, 0, 10, 10}, this, kPaneId)) {
        // Answering -1 to WM_CREATE makes the creation of the whole window fail.
        m_pane.reset();
        return -1;
    }
    return 0;
}

void CBackgroundWindow::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_pane && m_pane->m_hWnd)
        m_pane->MoveWindow(0, 0, cx, cy);
}
