/*
 * Holds the scripting pages in one property sheet and ties the window to the user preferences.
 * OnCreate() adds the pages, creates the sheet and then fits the window to it. OnDestroy() hands
 * the window's place to the preferences, and the destructor saves them. g_scriptWindow, set by the
 * constructor, is what Open() works from.
 */
#include "script/ScriptWindow.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "ui/Cursor.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "windows/OneWindow.h"
#include "windows/ChildPlacement.h"
#include "windows/SwitchBarWnd.h"

CScriptWindow* g_scriptWindow = nullptr;

namespace {

constexpr int kLargeIcon = 170;
constexpr int kSmallIcon = 171;

}  // namespace

BEGIN_MESSAGE_MAP(CScriptWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CScriptWindow::CScriptWindow() : m_sheet("Scripting", AfxGetMainWnd())
{
    g_scriptWindow = this;
}

CScriptWindow::~CScriptWindow()
{
    // The pages leave the sheet as they go; every edit they made reaches the registry now.
    if (g_state.userPrefs)
        g_state.userPrefs->Save();
    // The constructor overwrites g_scriptWindow without looking, so a window that goes after a
    // newer one was made must leave the newer one's pointer alone.
    if (g_scriptWindow == this)
        g_scriptWindow = nullptr;
}

BOOL CScriptWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, "Scripting", PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

void CScriptWindow::Open()
{
    OpenOneWindow(g_scriptWindow);
}

int CScriptWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    // The order must match enum Page, whose values number the pages in the sheet: m_reactions
    // third for ReactionsPage = 2, m_editor fourth for EditorPage = 3.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_intro, &m_menus, &m_reactions, &m_editor,
                                                                      &m_modules, &m_aliases})
        m_sheet.AddPage(page);
    if (!m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return -1;
    m_sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    PlaceAroundSheet(m_sheet, PositionName);
    return 0;
}

void CScriptWindow::OnClose()
{
    // The page shown may hold what the user has not finished; "No" keeps the window.
    if (CPropertyPage* page = m_sheet.GetActivePage(); page && page->m_hWnd && !page->OnKillActive())
        return;
    CPlumWnd::OnClose();
}

void CScriptWindow::OnDestroy()
{
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(PositionName, RectInParent(*this));
    CPlumWnd::OnDestroy();
}
