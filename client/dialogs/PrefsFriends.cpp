/*
 * Edits the friend and idiot lists held by the user preferences, making changes in those objects
 * at once. Handlers that change or remove an entry pass the selected row to the store as the
 * entry's index, then refill the list through FillFriends or FillIdiots, which end by setting the
 * buttons for the new selection. Rows and store entries must therefore stay in the same order.
 * OnSetActive refills both lists when the page comes up, picking up changes made elsewhere.
 */
#include "dialogs/PrefsFriends.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/IdiotInfoDlg.h"
#include "core/Idiots.h"
#include "core/Notify.h"
#include "core/UserPrefs.h"
#include "dialogs/AddFriendDlg.h"
#include "dialogs/AddIdiotDlg.h"
#include "dialogs/Friends.h"
#include "irc/IRCAddress.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr int kHelp = 1002;
constexpr DWORD kList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;

using P = CPrefsFriends;
const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 6, 2, 332, 92, "Friends", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 14, 12, 60, 9, "Nickname", SS_LEFT},
    {"STATIC", 0xFFFF, 114, 12, 100, 9, "Address mask", SS_LEFT},
    {"STATIC", 0xFFFF, 279, 12, 40, 9, "Level", SS_LEFT},
    {"LISTBOX", P::kFriends, 12, 22, 320, 50, "", kList},
    {"BUTTON", P::kAddFriend, 12, 74, 50, 14, "Add...", kButton},
    {"BUTTON", P::kDeleteFriend, 66, 74, 50, 14, "Delete", kButton | WS_DISABLED},
    {"BUTTON", P::kNotify, 120, 74, 50, 14, "Notify", kButton | WS_DISABLED},
    {"BUTTON", P::kChangeLevel, 204, 74, 64, 14, "Change level to:", kButton | WS_DISABLED},
    {"EDIT", P::kLevel, 272, 75, 60, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER | WS_DISABLED},
    {"BUTTON", 0xFFFF, 6, 96, 332, 88, "Idiots", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 14, 106, 60, 9, "Nickname(s)", SS_LEFT},
    {"STATIC", 0xFFFF, 114, 106, 100, 9, "Address mask", SS_LEFT},
    {"STATIC", 0xFFFF, 229, 106, 60, 9, "Reason", SS_LEFT},
    {"LISTBOX", P::kIdiots, 12, 116, 320, 48, "", kList},
    {"BUTTON", P::kAddIdiot, 12, 166, 50, 14, "Add...", kButton},
    {"BUTTON", P::kDeleteIdiot, 66, 166, 50, 14, "Delete", kButton | WS_DISABLED},
    {"BUTTON", P::kIdiotInfo, 120, 166, 64, 14, "Show full info...", kButton | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_FRIENDS", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "People", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsFriends::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Looked up on each use; null when there are no preferences, so callers test the result before
// touching it.
CFriends* Friends()
{
    return g_state.userPrefs ? g_state.userPrefs->GetFriends() : nullptr;
}

Idiots* IdiotList()
{
    return g_state.userPrefs ? g_state.userPrefs->GetIdiots() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsFriends, CPropertyPage)
    ON_LBN_SELCHANGE(CPrefsFriends::kFriends, OnFriendSelected)
    ON_LBN_SELCHANGE(CPrefsFriends::kIdiots, OnIdiotSelected)
    ON_BN_CLICKED(CPrefsFriends::kAddFriend, OnAddFriend)
    ON_BN_CLICKED(CPrefsFriends::kDeleteFriend, OnDeleteFriend)
    ON_BN_CLICKED(CPrefsFriends::kChangeLevel, OnChangeLevel)
    ON_BN_CLICKED(CPrefsFriends::kNotify, OnNotify)
    ON_BN_CLICKED(CPrefsFriends::kAddIdiot, OnAddIdiot)
    ON_BN_CLICKED(CPrefsFriends::kDeleteIdiot, OnDeleteIdiot)
    ON_BN_CLICKED(CPrefsFriends::kIdiotInfo, OnIdiotInfo)
END_MESSAGE_MAP()

CPrefsFriends::CPrefsFriends() : CPropertyPage(kTemplate) {}

void CPrefsFriends::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kFriends, m_friends);
    DDX_Control(dx, kIdiots, m_idiots);
    DDX_Text(dx, kLevel, m_level);
    // The field takes typed digits only (ES_NUMBER), which still allows 0 and 100001; this check
    // refuses them when OnChangeLevel calls UpdateData(TRUE).
    DDV_MinMaxInt(dx, m_level, 1, 100000);
}

BOOL CPrefsFriends::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    FillIdiots();
    FillFriends();
    return TRUE;
}

// Refills the list and, with selectLast, selects the last row, which is where OnAddFriend expects
// the new entry: with four rows that is row 3, with none it is -1, no selection.
void CPrefsFriends::FillFriends(bool selectLast)
{
    if (CFriends* friends = Friends())
        friends->FillList(m_friends);
    if (selectLast)
        m_friends.SetCurSel(m_friends.GetCount() - 1);
    // SetCurSel sends no LBN_SELCHANGE, so the buttons and the level field are brought up to date
    // by hand.
    OnFriendSelected();
}

void CPrefsFriends::FillIdiots(bool selectLast)
{
    if (Idiots* idiots = IdiotList())
        idiots->FillList(m_idiots);
    if (selectLast)
        m_idiots.SetCurSel(m_idiots.GetCount() - 1);
    OnIdiotSelected();
}

void CPrefsFriends::OnFriendSelected()
{
    const int row = m_friends.GetCurSel();
    CFriends* friends = Friends();
    // A row beyond the end of the store counts as no selection, so the lookups below stay in
    // range.
    const BOOL selected = row >= 0 && friends && row < friends->GetCount();
    for (int id : {kDeleteFriend, kChangeLevel, kLevel})
        GetDlgItem(id)->EnableWindow(selected);
    // Offered only for a nickname not yet on the notify list (FindNick below 0). The order
    // matters: friends may be null and is used only once selected is true.
    GetDlgItem(kNotify)->EnableWindow(selected && g_notify && g_notify->FindNick(friends->GetNickname(row)) < 0);
    if (selected) {
        m_level = friends->GetLevel(row);
        // Fills this one field directly, so that pressing "Change level to:" at once stores the
        // same level again.
        SetDlgItemInt(kLevel, UINT(m_level), FALSE);
    }
}

void CPrefsFriends::OnIdiotSelected()
{
    const BOOL selected = m_idiots.GetCurSel() >= 0;
    GetDlgItem(kDeleteIdiot)->EnableWindow(selected);
    GetDlgItem(kIdiotInfo)->EnableWindow(selected);
}

void CPrefsFriends::OnAddFriend()
{
    CAddFriendDlg dialog(this);
    CFriends* friends = nullptr;
    // Friends() is asked only after the dialog closes with OK and the page still exists: messages
    // run while the dialog is up, so a pointer taken earlier might be out of date.
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || !(friends = Friends()))
        return;
    // A new friend starts at level 1; "Change level to:" sets another.
    friends->Add(dialog.m_other, dialog.m_mask, 1);
    FillFriends(true);
}

void CPrefsFriends::OnDeleteFriend()
{
    const int row = m_friends.GetCurSel();
    if (CFriends* friends = Friends(); friends && row >= 0)
        friends->Remove(row);
    // Clears the selection, so the old row number cannot stand for the friend who moves up into
    // it.
    m_friends.SetCurSel(-1);
    FillFriends();
}

void CPrefsFriends::OnChangeLevel()
{
    const int row = m_friends.GetCurSel();
    CFriends* friends = Friends();
    // A level outside 1 to 100000 is refused with the range message, the keys kept there.
    if (row < 0 || !friends || !UpdateData(TRUE))
        return;
    // UpdateData has just moved the checked number into m_level; without it this would store the
    // level loaded when the friend was selected.
    friends->SetLevel(row, m_level);
    FillFriends();
}

void CPrefsFriends::OnNotify()
{
    const int row = m_friends.GetCurSel();
    CFriends* friends = Friends();
    if (row < 0 || !friends || !g_notify)
        return;
    g_notify->AddNick(friends->GetNickname(row));
    // The nickname has just been added to the notify list, so the button goes grey without waiting
    // for the next selection.
    GetDlgItem(kNotify)->EnableWindow(FALSE);
}

void CPrefsFriends::OnAddIdiot()
{
    CAddIdiotDlg dialog(this);
    Idiots* idiots = nullptr;
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || !(idiots = IdiotList()))
        return;
    IRCAddress address;
    // The dialog gives the mask as text; the store takes it as a parsed IRCAddress.
    address.Parse(dialog.m_mask);
    idiots->AddAddress(address, dialog.m_other, FALSE);
    FillIdiots(true);
}

void CPrefsFriends::OnDeleteIdiot()
{
    const int row = m_idiots.GetCurSel();
    if (Idiots* idiots = IdiotList(); idiots && row >= 0 && row < idiots->GetCount())
        idiots->RemoveEntry(row);
    m_idiots.SetCurSel(-1);
    FillIdiots();
}

void CPrefsFriends::OnIdiotInfo()
{
    const int row = m_idiots.GetCurSel();
    Idiots* idiots = IdiotList();
    // The row must exist in the store and not just in the list, as GetAt takes it as an index.
    if (row < 0 || !idiots || row >= idiots->GetCount())
        return;
    CIdiotInfoDlg dialog(idiots->GetAt(row), this);
    dialog.DoModal();
}
