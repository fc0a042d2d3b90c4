/*
 * Hosts the property sheet in a document window and ties saving to the window's lifetime. Open
 * goes through g_prefsWindow, which the constructor sets, and OnCreate builds the sheet inside the
 * new frame. On the way out OnClose lets the active page store its values, OnDestroy records the
 * position in the preferences, and the destructor saves them. That order matters: a value stored
 * after the destructor's Save would miss it.
 */
#include "dialogs/PrefsWindow.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/Rect.h"
#include "schemes/SchemeManager.h"
#include "ui/Cursor.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "windows/OneWindow.h"
#include "windows/ChildPlacement.h"
#include "windows/SwitchBarWnd.h"

CPrefsWindow* g_prefsWindow = nullptr;

namespace {

constexpr int kLargeIcon = 172;
constexpr int kSmallIcon = 173;

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsWindow, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefsWindow::CPrefsWindow() : m_sheet("Preferences", AfxGetMainWnd())
{
    g_prefsWindow = this;
}

CPrefsWindow::~CPrefsWindow()
{
    // Every edit the pages made reaches the registry now.
    if (g_state.userPrefs)
        g_state.userPrefs->Save();
    if (g_schemeManager)
        g_schemeManager->Save();
    // Clears the pointer only if it still refers to this window.
    if (g_prefsWindow == this)
        g_prefsWindow = nullptr;
}

BOOL CPrefsWindow::Create()
{
    return CMDIChildWnd::Create(nullptr, "Preferences", PLUMWND_FIXED_VISIBLE, rectDefault, nullptr);
}

void CPrefsWindow::Open()
{
    OpenOneWindow(g_prefsWindow);
}

int CPrefsWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kSmallIcon)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(kLargeIcon)), TRUE);
    // The pages are added by address, and their order here is their order in the sheet.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_intro, &m_nicknames, &m_servers, &m_yourInfo,
                                                                      &m_people, &m_colours, &m_sounds, &m_files,
                                                                      &m_schemes, &m_misc})
        m_sheet.AddPage(page);
    if (!m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0))
        return -1;
    m_sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Comes after the sheet is created, since the frame is fitted around it.
    PlaceAroundSheet(m_sheet, PositionName);
    return 0;
}

void CPrefsWindow::OnClose()
{
    // As leaving the page would: a value its check refuses keeps the old one, and the window
    // closes all the same.
    if (CPropertyPage* page = m_sheet.GetActivePage(); page && page->m_hWnd)
        page->OnKillActive();
    CPlumWnd::OnClose();
}

void CPrefsWindow::OnDestroy()
{
    // The window still exists here, so its rectangle can be read.
    if (g_state.userPrefs)
        g_state.userPrefs->SetChannelPosition(PositionName, RectInParent(*this));
    CPlumWnd::OnDestroy();
}
