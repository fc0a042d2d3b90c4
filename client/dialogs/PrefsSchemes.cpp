/*
 * Lists the installed schemes and turns the buttons into calls on the global scheme manager,
 * refilling the list after a change. Row r of the list stands for scheme r + 1 in the manager, so
 * scheme 0 has no row here. A timer polls whether a scheme is being edited and greys the controls
 * for that time, with m_greyed holding the last state seen. File dialogs and message boxes let
 * other messages run, so the window and the manager are tested again once they close.
 */
#include "dialogs/PrefsSchemes.h"

#include "base/Resource.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemesWindow.h"
#include "script/ScriptModules.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/OneShotDialog.h"

namespace {

constexpr int kHelp = 1002;
constexpr UINT kInstallTip = 61239;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr const char* kExtension = "KestrinScheme";
constexpr const char* kFilter = "Kestrin schemes (*.KestrinScheme)|*.KestrinScheme||";

using P = CPrefsSchemes;
// The buttons that act on a selected scheme start disabled; Install and New need no selection.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 6, 200, 9, "Installed schemes", SS_LEFT},
    {"LISTBOX", P::kList, 8, 16, 250, 164, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", P::kInstall, 266, 16, 70, 14, "Install...", kButton},
    {"BUTTON", P::kRemove, 266, 34, 70, 14, "Remove...", kButton | WS_DISABLED},
    {"BUTTON", P::kNew, 266, 58, 70, 14, "New...", kButton},
    {"BUTTON", P::kClone, 266, 76, 70, 14, "Clone...", kButton | WS_DISABLED},
    {"BUTTON", P::kEdit, 266, 94, 70, 14, "Edit...", kButton | WS_DISABLED},
    {"BUTTON", P::kUp, 266, 118, 70, 14, "Up", kButton | WS_DISABLED},
    {"BUTTON", P::kDown, 266, 136, 70, 14, "Down", kButton | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_SCHEMES", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Schemes", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsSchemes::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsSchemes, CPropertyPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(CPrefsSchemes::kList, OnSelChange)
    ON_BN_CLICKED(CPrefsSchemes::kInstall, OnInstall)
    ON_BN_CLICKED(CPrefsSchemes::kRemove, OnRemove)
    ON_BN_CLICKED(CPrefsSchemes::kNew, OnNew)
    ON_BN_CLICKED(CPrefsSchemes::kClone, OnClone)
    ON_BN_CLICKED(CPrefsSchemes::kEdit, OnEdit)
    ON_BN_CLICKED(CPrefsSchemes::kUp, OnUp)
    ON_BN_CLICKED(CPrefsSchemes::kDown, OnDown)
END_MESSAGE_MAP()

CPrefsSchemes::CPrefsSchemes() : CPropertyPage(kTemplate) {}

void CPrefsSchemes::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kList, m_list);
}

BOOL CPrefsSchemes::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    m_list.SetCurSel(-1);
    Refill(false);
    // Whether a scheme is being edited is looked at every 200 ms while the page shows.
    SetTimer(kEditingTimer, kEditingMs);
    m_greyed = false;
    // Called directly so that an edit already in progress greys the page at once and not 200 ms
    // later.
    OnTimer(kEditingTimer);
    return TRUE;
}

BOOL CPrefsSchemes::OnKillActive()
{
    KillTimer(kEditingTimer);
    return CPropertyPage::OnKillActive();
}

void CPrefsSchemes::OnDestroy()
{
    // Covers a page destroyed without being deactivated first; killing a timer that is already
    // gone does no harm.
    KillTimer(kEditingTimer);
    CPropertyPage::OnDestroy();
}

void CPrefsSchemes::OnTimer(UINT_PTR id)
{
    if (id != kEditingTimer)
        return;
    const bool editing = g_schemeManager && g_schemeManager->IsEditing();
    // Acts just when the state changes, so the buttons are not switched again at each tick.
    if (editing && !m_greyed) {
        m_greyed = true;
        for (int button : {kList, kInstall, kRemove, kNew, kClone, kEdit, kUp, kDown})
            GetDlgItem(button)->EnableWindow(FALSE);
    } else if (!editing && m_greyed) {
        // Cleared before UpdateButtons, which returns at once while the flag is set.
        m_greyed = false;
        // These three do not depend on a selection; the other buttons are left to UpdateButtons.
        for (int button : {kList, kInstall, kNew})
            GetDlgItem(button)->EnableWindow(TRUE);
        UpdateButtons();
    }
}

void CPrefsSchemes::Refill(bool selectLast)
{
    if (g_schemeManager)
        g_schemeManager->FillList(m_list);
    // Relies on the manager putting a new scheme last. With an empty list the index is -1, which
    // selects nothing.
    if (selectLast)
        m_list.SetCurSel(m_list.GetCount() - 1);
    // Selecting from code sends no LBN_SELCHANGE, so the buttons are updated here.
    UpdateButtons();
}

void CPrefsSchemes::UpdateButtons()
{
    // Keeps a refill during an edit from enabling buttons that the timer has greyed.
    if (m_greyed)
        return;
    const int row = m_list.GetCurSel();
    const BOOL selected = row >= 0;
    for (int id : {kRemove, kEdit, kClone})
        GetDlgItem(id)->EnableWindow(selected);
    // With three rows, row 0 allows Down alone, row 1 both and row 2 Up alone. A single row allows
    // neither.
    GetDlgItem(kUp)->EnableWindow(selected && row > 0);
    GetDlgItem(kDown)->EnableWindow(selected && row < m_list.GetCount() - 1);
}

void CPrefsSchemes::OnSelChange()
{
    UpdateButtons();
}

// Returns an empty string when the user cancels or the page's window has gone, so callers test for
// that and nothing else.
CString CPrefsSchemes::AskNewPath(const char* title)
{
    // FALSE makes this a save dialog, which asks before an existing file is chosen.
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory.
    CFileDialog dialog(FALSE, kExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, kFilter,
                       this);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return CString();
    return CScriptModules::CompleteExtension(dialog.GetPathName(), kExtension);
}

void CPrefsSchemes::OnInstall()
{
    COneShotDialog(kInstallTip, this).DoModal();
    CFileDialog dialog(TRUE, kExtension, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter, this);
    dialog.m_ofn.lpstrTitle = "Install";
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || !g_schemeManager)
        return;
    // Refilled just on success, and the window is tested once more because Refill touches the
    // page's controls.
    if (g_schemeManager->Install(CScriptModules::CompleteExtension(dialog.GetPathName(), kExtension)) &&
        ::IsWindow(m_hWnd))
        Refill(true);
}

void CPrefsSchemes::OnRemove()
{
    const int row = m_list.GetCurSel();
    if (row < 0 || !g_schemeManager)
        return;
    // The row was read before the question, so it is checked against the count again afterwards:
    // row 2 means scheme 3 and needs a count of at least 4.
    if (MessageBox("When you remove a scheme, any windows using it will revert to some other scheme for their "
                   "display.\n\nAre you sure you want to remove the scheme?",
                   "Uninstall confirmation", MB_YESNO | MB_ICONQUESTION) != IDYES ||
        !::IsWindow(m_hWnd) || !g_schemeManager || row + 1 >= g_schemeManager->GetCount())
        return;
    g_schemeManager->Remove(row + 1);
    // The selected scheme is gone, so the selection is dropped and does not pass to whichever
    // scheme moves into its row.
    m_list.SetCurSel(-1);
    Refill(false);
}

void CPrefsSchemes::OnNew()
{
    const CString path = AskNewPath("Save New Scheme As");
    if (!path.IsEmpty() && g_schemeManager && g_schemeManager->CreateNew(path) && ::IsWindow(m_hWnd))
        Refill(true);
}

void CPrefsSchemes::OnClone()
{
    // Read before the file dialog opens, so the copy is taken from the row selected when the
    // button was pressed.
    const int row = m_list.GetCurSel();
    if (row < 0)
        return;
    const CString path = AskNewPath("Save Cloned Scheme As");
    if (!path.IsEmpty() && g_schemeManager && row + 1 < g_schemeManager->GetCount() &&
        g_schemeManager->SaveCopyAs(row + 1, path) && ::IsWindow(m_hWnd))
        Refill(true);
}

void CPrefsSchemes::OnEdit()
{
    const int row = m_list.GetCurSel();
    // The page is not greyed here; the timer does that once the manager reports an edit.
    if (row >= 0)
        CSchemesWindow::Open(row + 1);
}

void CPrefsSchemes::OnUp()
{
    // The first row has nowhere to go, so the index must be above 0.
    if (g_schemeManager && m_list.GetCurSel() > 0)
        g_schemeManager->MoveUp(m_list);
    UpdateButtons();
}

void CPrefsSchemes::OnDown()
{
    // This asks just for a selection; on the last row UpdateButtons keeps Down disabled.
    if (g_schemeManager && m_list.GetCurSel() >= 0)
        g_schemeManager->MoveDown(m_list);
    // A moved scheme may now be at either end of the list, which changes what Up and Down allow.
    UpdateButtons();
}
