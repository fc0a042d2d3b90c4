/*
 * Runs the editor window around a working copy borrowed from the scheme manager. The constructor
 * takes the copy with BeginEdit, timed installs swap it through ApplyEdit, and the destructor
 * gives it back with EndEdit. Page changes go through ScheduleApply, which restarts a timer; while
 * a modal dialog is open the install is only noted and EndModal brings it about later. Open and
 * g_schemesWindow keep it to one editor at a time.
 */
#include "schemes/SchemesWindow.h"

#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "ui/Cursor.h"
#include "ui/WinApp.h"
#include "windows/OneWindow.h"
#include "windows/ChildPlacement.h"

#include <initializer_list>

CSchemesWindow* g_schemesWindow = nullptr;

namespace {

constexpr int kLargeIcon = 193;
constexpr int kSmallIcon = 192;

}  // namespace

BEGIN_MESSAGE_MAP(CSchemesWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSchemesWindow::CSchemesWindow(int slot) : m_slot(slot), m_sheet("Schemes", AfxGetMainWnd())
{
    g_schemesWindow = this;
    // Without a manager m_scheme stays null, which is why later uses test both pointers.
    if (g_schemeManager) {
        m_scheme = g_schemeManager->BeginEdit(slot);
        m_title = g_schemeManager->GetDisplayName(slot);
    }
}

CSchemesWindow::~CSchemesWindow()
{
    if (g_timer)
        g_timer->RemoveWindowTimer(m_hWnd, ApplyTimer);
    // Closing always saves, without waiting for the timer.
    if (g_schemeManager && m_scheme)
        g_schemeManager->EndEdit(m_slot, m_scheme);
    m_scheme = nullptr;
    if (g_schemesWindow == this)
        g_schemesWindow = nullptr;
}

BOOL CSchemesWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, m_title + " - Scheme settings", PLUMWND_FIXED_VISIBLE, rectDefault,
                                nullptr);
}

CSchemesWindow* CSchemesWindow::Open(int slot)
{
    // An open editor keeps its own slot; the slot asked for is ignored, even if it differs.
    if (CSchemesWindow* window = g_schemesWindow) {
        window->BringForward();
        return window;
    }
    // The built-in scheme (slot 0) is never edited, and a slot of no scheme opens nothing.
    if (!g_schemeManager || slot < 1 || slot >= g_schemeManager->GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return nullptr;
    }
    return OpenOneWindow(g_schemesWindow, slot);
}

CSchemesWindow* CSchemesWindow::Of(const CWnd* page)
{
    // Starts at the parent, since the page itself is never the editor; a null page skips the loop
    // and is reported.
    for (CWnd* w = page ? page->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* window = dynamic_cast<CSchemesWindow*>(w))
            return window;
    }
    ReportBug(__FILE__, __LINE__);
    return nullptr;
}

int CSchemesWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    // The order must match the Page enum, whose values stand for positions in the sheet.
    for (CPropertyPage* page :
         std::initializer_list<CPropertyPage*>{&m_intro, &m_usage, &m_text, &m_graphics, &m_sounds})
        m_sheet.AddPage(page);
    // Returning -1 from WM_CREATE makes the window's creation fail.
    if (!m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return -1;
    m_sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    PlaceAroundSheet(m_sheet, PositionName);
    return 0;
}

void CSchemesWindow::OnDestroy()
{
    // Saved under the name that OnCreate passes to PlaceAroundSheet, and before the base class
    // handles the destruction.
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(PositionName, RectInParent(*this));
    CPlumWnd::OnDestroy();
}

void CSchemesWindow::ScheduleApply()
{
    if (!g_timer)
        return;
    // Removing the old timer restarts the wait: changes at 0 and 2 seconds lead to one install at
    // about 5 seconds.
    g_timer->RemoveWindowTimer(m_hWnd, ApplyTimer);
    g_timer->AddWindowTimer(m_hWnd, ApplySeconds, ApplyTimer);
}

void CSchemesWindow::BeginModal()
{
    if (m_modal)
        ReportBug(__FILE__, __LINE__);
    m_modal = true;
}

void CSchemesWindow::EndModal()
{
    if (!m_modal)
        ReportBug(__FILE__, __LINE__);
    // Must be cleared before the posted WM_TIMER is handled, or OnTimer would put the install off
    // again. Posting lets the calling page finish before m_scheme is replaced.
    m_modal = false;
    // The wait ran out while the dialog was open: apply once the page is done with the copy.
    if (m_applyDue)
        PostMessage(WM_TIMER, ApplyTimer, 0);
}

void CSchemesWindow::OnTimer(UINT_PTR id)
{
    // A page's dialog may hold on to the copy; the timer stays until it closes.
    if (id != ApplyTimer)
        return;
    if (m_modal) {
        m_applyDue = true;
        return;
    }
    m_applyDue = false;
    if (g_timer)
        g_timer->RemoveWindowTimer(m_hWnd, ApplyTimer);
    // ApplyEdit returns the next working copy; a scheme pointer fetched before this call must not
    // be used afterwards.
    if (g_schemeManager && m_scheme)
        m_scheme = g_schemeManager->ApplyEdit(m_slot, m_scheme);
}
