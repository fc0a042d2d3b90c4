/*
 * Runs a docked bar whose five picture buttons open dialogs and windows, with an output pane as
 * its child beside them. WindowProc offers each message to the button helper first, and only what
 * that helper declines reaches the message map; the helper gets its drawing and its click actions
 * from DrawResting and Act. OnCreate makes the pane and lends it to the global state as current
 * output, and OnDestroy withdraws it while the pane object still exists.
 */
#include "windows/ControlBarWnd.h"

#include "core/ConnectDlg.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/PrefsWindow.h"
#include "script/ScriptWindow.h"
#include "script/UserMenu.h"
#include "ui/DialogTemplate.h"
#include "ui/PaintDC.h"
#include "windows/HelpTypeDialog.h"
#include "windows/OutputWnd.h"

#include <algorithm>

CControlBarWnd* g_controlBar = nullptr;

namespace {

// The bar has no controls of its own; the template gives it a window.
const DialogTemplate kTemplate{WS_CHILD, 0, 0, 0, 300, 28, "", "MS Sans Serif", 8, {}};
const ResourceEntry kResources[] = {DialogResource("SillyDialog", kTemplate)};
const ResourceRegistration kRegistration(kResources);

// Each button is a body and, below it and to the right, a tab.
RECT Body(int x)
{
    // Bodies are 38 wide and start 41 apart, so the one at 42 ends before 80 and three columns
    // stay free before the next at 83.
    return RECT{x, 1, x + 38, 33};
}

RECT Tab(int x)
{
    // A tab reaches under the next button: for x = 1 it spans 9 to 45 while the next body starts
    // at 42. They don't collide, because tabs begin at row 33, where the bodies end.
    return RECT{x + 8, 33, x + 44, 44};
}

}  // namespace

BEGIN_MESSAGE_MAP(CControlBarWnd, CDialogBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CControlBarWnd::CControlBarWnd() : m_bar(*this, *this, "ControlBarWnd", "PW-Ctrl", "PW-CtrlD", "PW-CtrlO")
{
    // Act switches on these same codes, so a button added here needs a case there. The last tab
    // ends at 165 + 44 = 209, just short of the pane's left edge at 211.
    const std::pair<char, int> buttons[] = {{Connect, 1}, {Join, 42}, {Preferences, 83}, {Scripting, 124}, {Help, 165}};
    for (const auto& [code, x] : buttons)
        m_bar.AddButton(code, {Body(x), Tab(x)});
    g_controlBar = this;
}

CControlBarWnd::~CControlBarWnd()
{
    // The window must go while this is still a CControlBarWnd, so that OnDestroy runs and can
    // compare m_pane with the current output; only then may the pane be freed.
    DestroyWindow();
    m_pane.reset();
    if (g_controlBar == this)
        g_controlBar = nullptr;
}

BOOL CControlBarWnd::Create(CWnd* frame)
{
    return CDialogBar::Create(frame, "SillyDialog", CBRS_TOP, BarId);
}

CSize CControlBarWnd::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CDialogBar::CalcFixedLayout(stretch, horizontal);
    size.cy = Height;
    return size;
}

LRESULT CControlBarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer, cancel-mode and timer messages are the buttons'.
    if (m_bar.HandleMessage(message, wParam, lParam))
        return 0;
    return CDialogBar::WindowProc(message, wParam, lParam);
}

int CControlBarWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialogBar::OnCreate(cs) == -1)
        return -1;
    m_pane = std::make_unique<COutputWnd>(0);
    // The rectangle is provisional, since OnSize places the pane. A failure returns -1, which
    // makes the creation of the whole bar fail.
    if (!m_pane->Create(RECT{57, 1, 169, 120}, this, PaneId)) {
        m_pane.reset();
        return -1;
    }
    // A chat window's pane that is current already keeps that place.
    if (!g_state.currentOutput)
        g_state.currentOutput = m_pane.get();
    m_bar.StartTimer();
    return 0;
}

void CControlBarWnd::OnDestroy()
{
    m_bar.StopTimer();
    // The global state holds a bare pointer, which would dangle once the pane is freed. Another
    // window's pane is left in place.
    if (m_pane && g_state.currentOutput == m_pane.get())
        g_state.currentOutput = nullptr;
    CDialogBar::OnDestroy();
}

void CControlBarWnd::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    // A size message can come before the pane exists. With cx = 800 the pane is 588 wide and ends
    // at 799, one column short of the edge; a bar narrower than 212 gives width 0 instead of a
    // negative one.
    if (m_pane && m_pane->GetSafeHwnd())
        m_pane->MoveWindow(211, 1, std::max(0, cx - 212), 42);
}

BOOL CControlBarWnd::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void CControlBarWnd::DrawResting(CDC& dc)
{
    m_bar.Normal().Draw(&dc, 0, 0);
}

void CControlBarWnd::OnPaint()
{
    CPaintDC dc(this);
    m_bar.Paint(dc);
}

void CControlBarWnd::Act(char code)
{
    switch (code) {
    case Connect: {
        CConnectDlg dialog(GetParent());
        dialog.DoModal();
        break;
    }
    case Join:
        CJoinWindow::Open();
        break;
    case Preferences:
        CPrefsWindow::Open();
        break;
    case Scripting:
        CScriptWindow::Open();
        break;
    case Help: {
        CHelpTypeDialog dialog(GetParent());
        dialog.DoModal();
        break;
    }
    default:
        // Reached only by a code that has no case above.
        ReportBug("ControlBarWnd", __LINE__);
        break;
    }
}

void CControlBarWnd::OnRButtonUp(UINT, CPoint point)
{
    UserMenu* menu = g_state.userPrefs ? g_state.userPrefs->GetUserMenu(UserMenu::Background) : nullptr;
    if (!menu)
        return;
    // The mouse message gives client coordinates, while the menu is placed on the screen.
    POINT at = point;
    ClientToScreen(&at);
    menu->Show(at.x, at.y, CString(), CString());
}
