/*
 * Ties the edit field and the check boxes straight to the user preferences, and works on the
 * global notify list through a list box. A change in a control leads through OnChange and
 * UpdateData to Exchange, which saves all the bound values together, while m_exchanging blocks
 * that path as the controls are being filled. The list box is just a view: adding and deleting go
 * to g_notify first and the box is then refilled from it. The preferences and the notify list are
 * both checked for null before they are used.
 */
#include "dialogs/PrefsMisc.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/Notify.h"
#include "core/UserPrefs.h"
#include "dialogs/StringRequestDlg.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/NotifyWindow.h"

namespace {

constexpr UINT kTemplate = 196;
constexpr int kHelp = 1002;
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;

// Delete starts disabled because it needs a selected row. The display switches have the
// consecutive ids 1235 to 1240, which lets a single range entry in the message map serve all six.
const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 8, 4, 200, 70, "Double-click command", BS_GROUPBOX},
    {"EDIT", 1217, 14, 16, 188, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 14, 32, 188, 26,
     "Enter the command as normal, but put %sN% where you would normally put the relevant nickname. For instance:",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 14, 60, 188, 9, "/query %sN%      /nickinfo %sN%", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", 1218, 8, 80, 200, 10, "Don't list channels with dubious names", kCheck},
    {"BUTTON", 1235, 8, 94, 200, 10, "Synthesized italics for TrueType fonts", kCheck},
    {"BUTTON", 1236, 8, 108, 200, 10, "Disable window border flickering", kCheck},
    {"BUTTON", 1237, 8, 122, 200, 10, "Red highlight even if not minimised", kCheck},
    {"BUTTON", 1238, 8, 136, 200, 10, "Scroll new text smoothly", kCheck},
    {"BUTTON", 1239, 8, 150, 200, 10, "Never show MOTDs", kCheck},
    {"BUTTON", 1240, 8, 164, 200, 10, "Allow MU*-style : and \" in channels/msg", kCheck},
    {"BUTTON", 0xFFFF, 214, 4, 122, 176, "Notify list", BS_GROUPBOX},
    {"LISTBOX", 1219, 220, 16, 110, 120, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", 1220, 220, 140, 52, 14, "Add...", WS_TABSTOP},
    {"BUTTON", 1221, 278, 140, 52, 14, "Delete", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", 1222, 220, 160, 110, 14, "Show people", WS_TABSTOP},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_MISC", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Misc.", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsMisc, CPropertyPage)
    ON_EN_CHANGE(CPrefsMisc::kDoubleClick, OnChange)
    ON_BN_CLICKED(CPrefsMisc::kSkipXRated, OnChange)
    ON_CONTROL_RANGE(BN_CLICKED, CPrefsMisc::kSynthItalics, CPrefsMisc::kMuck, OnChangeRange)
    ON_LBN_SELCHANGE(CPrefsMisc::kNotifyList, OnSelChange)
    ON_BN_CLICKED(CPrefsMisc::kAdd, OnAdd)
    ON_BN_CLICKED(CPrefsMisc::kDelete, OnDelete)
    ON_BN_CLICKED(CPrefsMisc::kShowPeople, OnShowPeople)
END_MESSAGE_MAP()

CPrefsMisc::CPrefsMisc() : CPropertyPage(kTemplate) {}

void CPrefsMisc::DoDataExchange(CDataExchange* dx)
{
    // Filling the edit reports a change, which must not read the checks before they are filled.
    const BOOL wasExchanging = m_exchanging;
    m_exchanging = TRUE;
    Exchange(dx);
    // The earlier value is put back instead of FALSE, so an exchange nested in another one leaves
    // the guard up until the outer one is done.
    m_exchanging = wasExchanging;
}

void CPrefsMisc::Exchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kNotifyList, m_notify);
    CUserPrefs* prefs = g_state.userPrefs;
    // The two controls are bound before this test, so the notify list still works when there are
    // no preferences to exchange.
    if (!prefs)
        return;
    DDX_Text(dx, kDoubleClick, prefs->m_DoubleClickCommand);
    DDX_Check(dx, kSkipXRated, prefs->m_SkipXRatedChannels);
    DDX_Check(dx, 1235, prefs->m_SynthItalics);
    DDX_Check(dx, 1236, prefs->m_StopBorderFlicker);
    DDX_Check(dx, 1237, prefs->m_NonMinimisedRed);
    DDX_Check(dx, 1238, prefs->m_SmoothScroll);
    DDX_Check(dx, 1239, prefs->m_HideMOTDs);
    DDX_Check(dx, kMuck, prefs->m_MUCKSupport);
}

BOOL CPrefsMisc::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Filled anew on each activation, so the box shows what the notify list holds now.
    FillNotifyList();
    return TRUE;
}

void CPrefsMisc::OnChange()
{
    // The page holds no check that could fail.
    if (!m_exchanging)
        UpdateData(TRUE);
}

void CPrefsMisc::OnChangeRange(UINT)
{
    // The id is not needed, because an exchange saves all the switches and not just the one
    // clicked.
    OnChange();
}

void CPrefsMisc::FillNotifyList()
{
    if (g_notify)
        g_notify->FillList(m_notify);
    // A refill sends no selection message, so the state of Delete has to be brought up to date by
    // hand.
    OnSelChange();
}

void CPrefsMisc::OnSelChange()
{
    // GetCurSel gives -1 when no row is selected, which disables the button.
    GetDlgItem(kDelete)->EnableWindow(m_notify.GetCurSel() >= 0);
}

void CPrefsMisc::OnAdd()
{
    CStringRequestDlg dialog("Add nick to notify list",
                             "Enter the nickname to add to the notify list (so you're informed when they join or "
                             "leave IRC)",
                             this);
    // g_notify is looked at after the modal dialog has closed, since other messages are handled
    // while it is open. An empty answer is dropped without a word.
    if (dialog.DoModal() != IDOK || !g_notify || dialog.m_answer.IsEmpty())
        return;
    // A nick that FindNick already knows never reaches AddNick, and a refusal by AddNick gets the
    // same message.
    if (g_notify->FindNick(dialog.m_answer) >= 0 || !g_notify->AddNick(dialog.m_answer)) {
        MessageBox("That name is already on your notify list.", "Nick already present", MB_OK | MB_ICONWARNING);
        return;
    }
    FillNotifyList();
    // The -1 makes the search start at the top of the list. Selecting from code sends no
    // LBN_SELCHANGE, hence the direct call that follows.
    m_notify.SelectString(-1, dialog.m_answer);
    OnSelChange();
}

void CPrefsMisc::OnDelete()
{
    const int row = m_notify.GetCurSel();
    if (row < 0 || !g_notify)
        return;
    CString nick;
    // The entry is removed by its text and not by its row, so the order in the box need not match
    // the order inside g_notify.
    m_notify.GetText(row, nick);
    g_notify->RemoveNick(nick);
    FillNotifyList();
}

void CPrefsMisc::OnShowPeople()
{
    // With a people window already there the button does nothing; otherwise the window is created
    // and the preference records that it is shown.
    if (g_notifyWindow)
        return;
    (new CNotifyWindow)->Create();
    if (g_state.userPrefs)
        g_state.userPrefs->m_ShowNotifyPeople = 1;
}
