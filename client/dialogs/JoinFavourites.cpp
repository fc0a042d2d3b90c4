/*
 * Presents the favourites held by the user preferences and passes each edit straight to them. The
 * page keeps no copy: every change goes to CFavourites first and Refill then rebuilds the list
 * from it. A row number is used directly as a favourites index, which holds only while the list is
 * unsorted and filled in order. Nothing is written to the registry from here.
 */
#include "dialogs/JoinFavourites.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "dialogs/Favourites.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/StringRequestDlg.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"
#include "windows/OneShotDialog.h"

namespace {

constexpr UINT kTemplate = 231;
constexpr int kHelp = 1002;
constexpr UINT kTip = 61230;

// The list box has no LBS_SORT, because OnDelete and OnToggle take its row as the index of the
// entry. The buttons that act on a row start disabled.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 10, 6, 70, 9, "Channel name", SS_LEFT},
    {"STATIC", 0xFFFF, 85, 6, 150, 9, "Last topic", SS_LEFT},
    {"STATIC", 0xFFFF, 275, 6, 60, 9, "Auto-join?", SS_LEFT},
    {"LISTBOX", CJoinFavourites::kList, 8, 16, 328, 140,
     "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS},
    {"BUTTON", CJoinFavourites::kAdd, 8, 162, 60, 14, "Add...", WS_TABSTOP},
    {"BUTTON", CJoinFavourites::kDelete, 72, 162, 60, 14, "Delete", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinFavourites::kToggle, 136, 162, 70, 14, "Toggle auto-join", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinFavourites::kWho, 210, 162, 60, 14, "Who's there?", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinFavourites::kJoin, 8, 182, 100, 14, "Join selected channel", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_JOIN_FAVOURITES", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Favourite channels", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Looked up anew on each use and null while there are no user preferences, so callers test it.
CFavourites* Favourites()
{
    return g_state.userPrefs ? g_state.userPrefs->GetFavourites() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CJoinFavourites, CPropertyPage)
    ON_LBN_SELCHANGE(CJoinFavourites::kList, OnSelChange)
    ON_BN_CLICKED(CJoinFavourites::kAdd, OnAdd)
    ON_BN_CLICKED(CJoinFavourites::kDelete, OnDelete)
    ON_BN_CLICKED(CJoinFavourites::kToggle, OnToggle)
    ON_BN_CLICKED(CJoinFavourites::kWho, OnWho)
    ON_BN_CLICKED(CJoinFavourites::kJoin, OnJoin)
END_MESSAGE_MAP()

CJoinFavourites::CJoinFavourites() : CPropertyPage(kTemplate) {}

void CJoinFavourites::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kList, m_list);
}

BOOL CJoinFavourites::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Refilled on each activation, since entries and topics can change while another page is
    // shown, and before the modal tip, so that the list is already filled behind it.
    Refill();
    COneShotDialog tip(kTip, this);
    tip.DoModal();
    return TRUE;
}

// Rebuilds the rows and then the button states, which depend on the selection FillList restores.
// Without favourites the rows stay as they are.
void CJoinFavourites::Refill()
{
    if (CFavourites* favourites = Favourites())
        favourites->FillList(m_list);
    UpdateButtons();
}

void CJoinFavourites::UpdateButtons()
{
    const BOOL selected = m_list.GetCurSel() >= 0;
    for (int id : {kDelete, kToggle, kWho, kJoin})
        GetDlgItem(id)->EnableWindow(selected);
}

void CJoinFavourites::OnSelChange()
{
    UpdateButtons();
}

void CJoinFavourites::OnAdd()
{
    CStringRequestDlg request("Add favourite channel",
                              "Enter the name (including the #) of the channel you'd like to add to the favourites "
                              "list.",
                              this);
    CFavourites* favourites = Favourites();
    // Cancelling the request, or having no preferences, leaves the list untouched.
    if (request.DoModal() != IDOK || !favourites)
        return;
    favourites->Add(request.m_answer);
    Refill();
    // Add appends, so the new entry is the last row: with four rows before, the count is 5 and row
    // 4 is selected.
    m_list.SetCurSel(m_list.GetCount() - 1);
    // SetCurSel sends no LBN_SELCHANGE, so the state set by Refill for the earlier selection has
    // to be renewed.
    UpdateButtons();
}

void CJoinFavourites::OnDelete()
{
    CFavourites* favourites = Favourites();
    const int row = m_list.GetCurSel();
    if (!favourites || row < 0)
        return;
    // The selection stays at the same row number, so repeated clicks delete successive entries
    // until the last row is gone.
    favourites->Remove(row);
    Refill();
}

void CJoinFavourites::OnToggle()
{
    CFavourites* favourites = Favourites();
    const int row = m_list.GetCurSel();
    if (!favourites || row < 0)
        return;
    favourites->ToggleAutoJoin(row);
    // The number of rows is unchanged, so the toggled row stays selected and can be switched back
    // at once.
    Refill();
}

void CJoinFavourites::OnWho()
{
    CJoinWindow::AskWho(CJoinWindow::SelectedChannel(m_list));
}

void CJoinFavourites::OnJoin()
{
    // The name is taken from the list row rather than from the favourites, so this works without
    // looking up the preferences.
    if (const CString channel = CJoinWindow::SelectedChannel(m_list); !channel.IsEmpty())
        CJoinWindow::Join(channel);
}
