/*
 * Edits four popup menus through one shared group of fields. Choosing a line or pressing a
 * column's button leads to Select, which remembers the column, looks up the item through
 * CurrentIndex and fills the fields from it. The change handlers go the other way: they ask
 * CurrentIndex for the item again and write the control's value back into the UserMenu. The
 * m_filling flag keeps the two directions apart, since writing to a control can raise the same
 * notice as the user's typing. OnSetActive reloads the lists and boxes and starts with no item
 * chosen.
 */
#include "script/ScriptMenus.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "script/UserMenu.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 144;

constexpr int kKind = 1038;
constexpr int kSeparator = 1039;
constexpr int kAction = 1040;
constexpr int kCaption = 1041;
constexpr int kConfirm = 1042;
constexpr int kFunction = 1058;
constexpr int kChannelBackground = 1059;
constexpr int kUserBackground = 1060;
constexpr int kFunctionLabel = 1061;
constexpr int kBothUser = 1062;
constexpr int kBothChannel = 1063;
constexpr int kCaptionLabel = 1064;
constexpr int kOwner = 1141;
constexpr int kOwnerLabel = 1142;
constexpr int kHelp = 1002;

// One column of the page: a menu's list and its four buttons.
struct Column {
    int menu;
    UINT list, add, del, up, down;
    const char* label;
    const char* kind;
};

// The position in this table is the column number used by the rest of the page: MenuOf(1),
// MenuOf(2) and MenuOf(3) rely on Channel, User and Both standing in that order. The ids are
// repeated as plain numbers in the message map, so a change here needs the same change there.
const Column kColumns[] = {
    {UserMenu::Background, 1033, 1034, 1035, 1036, 1037, "Background", "Background menu item"},
    {UserMenu::Channel, 1043, 1044, 1045, 1046, 1047, "Channel", "Channel menu item"},
    {UserMenu::User, 1048, 1049, 1050, 1051, 1052, "User", "User menu item"},
    {UserMenu::Both, 1053, 1054, 1055, 1056, 1057, "User and channel", "User+Channel menu item"},
};

constexpr DWORD kList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kPush = WS_TABSTOP;
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;

// A column is 80 wide: the last button starts at x + 63 and is 17 wide, so it ends flush with the
// list. Columns start 85 apart (7, 92, 177, 262), which leaves a gap of 5.
#define MENU_COLUMN(c, x)                                                                     \
    {"STATIC", UINT(-1), x, 7, 80, 8, kColumns[c].label, SS_LEFT},                            \
        {"LISTBOX", kColumns[c].list, x, 17, 80, 84, "", kList},                              \
        {"BUTTON", kColumns[c].add, x, 103, 22, 13, "Add", kPush},                            \
        {"BUTTON", kColumns[c].del, x + 23, 103, 22, 13, "Del", kPush},                       \
        {"BUTTON", kColumns[c].up, x + 46, 103, 16, 13, "^", kPush},                          \
        {"BUTTON", kColumns[c].down, x + 63, 103, 17, 13, "v", kPush}

// The two radio buttons form one group because the first has WS_GROUP, the second has not, and the
// caption edit opens the next group. The fields of the selected item start disabled, as no item is
// chosen yet.
const DialogItemTemplate kItems[] = {
    MENU_COLUMN(0, 7),
    MENU_COLUMN(1, 92),
    MENU_COLUMN(2, 177),
    MENU_COLUMN(3, 262),
    {"BUTTON", kChannelBackground, 92, 119, 80, 10, "+Background", kCheck},
    {"BUTTON", kUserBackground, 177, 119, 80, 10, "+Background", kCheck},
    {"BUTTON", kBothUser, 262, 119, 40, 10, "+User", kCheck},
    {"BUTTON", kBothChannel, 302, 119, 40, 10, "+Chan", kCheck},
    {"BUTTON", UINT(-1), 7, 133, 335, 80, "Selected item", BS_GROUPBOX},
    {"STATIC", kKind, 15, 145, 120, 8, "", SS_LEFT | WS_DISABLED},
    {"BUTTON", kSeparator, 15, 158, 70, 10, "Separator bar", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON | WS_DISABLED},
    {"BUTTON", kAction, 15, 171, 70, 10, "Action", BS_AUTORADIOBUTTON | WS_DISABLED},
    {"STATIC", kCaptionLabel, 100, 146, 60, 8, "Name on menu", SS_LEFT | WS_DISABLED},
    {"EDIT", kCaption, 165, 144, 170, 12, "", WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED},
    {"STATIC", kFunctionLabel, 100, 162, 60, 8, "Function to call", SS_LEFT | WS_DISABLED},
    {"EDIT", kFunction, 165, 160, 170, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED},
    {"BUTTON", kConfirm, 165, 176, 100, 10, "Ask for confirmation", kCheck | WS_DISABLED},
    {"STATIC", kOwnerLabel, 100, 194, 60, 8, "Owner module", SS_LEFT | WS_DISABLED},
    {"COMBOBOX", kOwner, 165, 192, 130, 80, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_DISABLED},
    {"BUTTON", kHelp, 322, 192, 14, 13, "", WS_TABSTOP | BS_OWNERDRAW},
};

#undef MENU_COLUMN

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 350, 220, "Menus", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Must not be empty, because an item with an empty caption is a separator.
const char* const NewCaption = "(Enter name here)";

}  // namespace

// The first range also spans buttons and fields whose ids lie between those of the lists, so
// OnListSelChange checks the id again. The last range takes in 1061, a label; without SS_NOTIFY it
// sends no clicks, so only the four check boxes reach OnInclusion.
BEGIN_MESSAGE_MAP(CScriptMenus, CPropertyPage)
    ON_CONTROL_RANGE(LBN_SELCHANGE, 1033, 1053, OnListSelChange)
    ON_CONTROL_RANGE(BN_CLICKED, 1034, 1037, OnColumnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1044, 1047, OnColumnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1049, 1052, OnColumnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1054, 1057, OnColumnButton)
    ON_BN_CLICKED(kSeparator, OnSeparator)
    ON_BN_CLICKED(kAction, OnAction)
    ON_EN_CHANGE(kCaption, OnCaptionChange)
    ON_EN_CHANGE(kFunction, OnFunctionChange)
    ON_BN_CLICKED(kConfirm, OnConfirm)
    ON_CBN_SELCHANGE(kOwner, OnOwnerChange)
    ON_CONTROL_RANGE(BN_CLICKED, kChannelBackground, kBothChannel, OnInclusion)
END_MESSAGE_MAP()

CScriptMenus::CScriptMenus() : CPropertyPage(kTemplate) {}

void CScriptMenus::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
}

// Compares all five ids of each column, so 1046 gives 1 (its up button) and 1002 gives -1.
int CScriptMenus::ColumnOf(UINT id)
{
    for (int c = 0; c < 4; ++c) {
        const Column& column = kColumns[c];
        if (id == column.list || id == column.add || id == column.del || id == column.up || id == column.down)
            return c;
    }
    return -1;
}

// Null when there are no preferences or the column is out of range, so an m_column of -1 needs no
// test of its own before the call.
UserMenu* CScriptMenus::MenuOf(int column) const
{
    CUserPrefs* prefs = g_state.userPrefs;
    return prefs && column >= 0 && column < 4 ? prefs->GetUserMenu(kColumns[column].menu) : nullptr;
}

// Has no range check: the column must be 0 to 3.
CListBox* CScriptMenus::ListOf(int column) const
{
    return static_cast<CListBox*>(GetDlgItem(int(kColumns[column].list)));
}

int CScriptMenus::CurrentIndex() const
{
    // The menu is tested first because ListOf would read outside the table for column -1. The list
    // returns -1 when nothing is selected, and the upper bound covers a list with more lines than
    // the menu has items.
    UserMenu* menu = MenuOf(m_column);
    if (!menu)
        return -1;
    const int index = ListOf(m_column)->GetCurSel();
    return index >= 0 && index < menu->GetCount() ? index : -1;
}

BOOL CScriptMenus::OnSetActive()
{
    // Filling again on each activation picks up menus and modules that changed while another page
    // was shown.
    m_filling = true;
    for (int c = 0; c < 4; ++c) {
        if (UserMenu* menu = MenuOf(c))
            menu->FillListBox(*ListOf(c));
    }
    auto* owners = static_cast<CComboBox*>(GetDlgItem(kOwner));
    if (ModuleControl* modules = ModuleControl::Current())
        modules->FillComboBox(*owners);
    // The three values come in the order background, channel, user, and are reused for each menu.
    // Only the inclusions that have a check box are shown: the channel menu, for example, offers
    // just the background items.
    int background = 0, channel = 0, user = 0;
    if (UserMenu* both = MenuOf(3)) {
        both->GetInclusions(background, channel, user);
        CheckDlgButton(kBothChannel, channel ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kBothUser, user ? BST_CHECKED : BST_UNCHECKED);
    }
    if (UserMenu* userMenu = MenuOf(2)) {
        userMenu->GetInclusions(background, channel, user);
        CheckDlgButton(kUserBackground, background ? BST_CHECKED : BST_UNCHECKED);
    }
    if (UserMenu* channelMenu = MenuOf(1)) {
        channelMenu->GetInclusions(background, channel, user);
        CheckDlgButton(kChannelBackground, background ? BST_CHECKED : BST_UNCHECKED);
    }
    m_filling = false;
    // Select sets and clears m_filling itself, and with -1 it leaves all four lists without a
    // selection.
    Select(-1);
    return CPropertyPage::OnSetActive();
}

void CScriptMenus::Select(int column)
{
    // At most one of the four lists keeps a selection, so the shared fields have a single item to
    // show.
    for (int c = 0; c < 4; ++c) {
        if (c != column)
            ListOf(c)->SetCurSel(-1);
    }
    // Set before the call below, because CurrentIndex reads m_column. If the list has no
    // selection, the column falls back to -1 and the fields are emptied and disabled.
    m_column = column;
    const int index = CurrentIndex();
    if (index < 0)
        m_column = -1;
    m_filling = true;
    if (m_column < 0) {
        SetDlgItemText(kKind, "");
        SetDlgItemText(kCaption, "");
        SetDlgItemText(kFunction, "");
        CheckDlgButton(kConfirm, BST_UNCHECKED);
        CheckDlgButton(kSeparator, BST_UNCHECKED);
        CheckDlgButton(kAction, BST_UNCHECKED);
        static_cast<CComboBox*>(GetDlgItem(kOwner))->SetCurSel(-1);
        for (int id : {kKind, kSeparator, kAction, kOwner, kOwnerLabel})
            GetDlgItem(id)->EnableWindow(FALSE);
        ShowItemFields(false);
        m_filling = false;
        return;
    }
    UserMenu* menu = MenuOf(m_column);
    SetDlgItemText(kCaption, menu->Name(index));
    SetDlgItemText(kFunction, menu->Function(index));
    CheckDlgButton(kConfirm, menu->Confirm(index) ? BST_CHECKED : BST_UNCHECKED);
    // An owner that is no longer installed goes to the "User" module.
    int& owner = menu->Owner(index);
    // Stays -1, no line selected, when there is no module list. The index in that list is used as
    // the line in the combo box, and OnOwnerChange relies on the same match. Since owner is a
    // reference, replacing it changes the stored item as soon as the item is shown.
    int ownerIndex = -1;
    if (ModuleControl* modules = ModuleControl::Current()) {
        ScriptModule* module = modules->FindById(unsigned(owner));
        if (!module) {
            owner = modules->GetUserModuleId();
            module = modules->FindById(unsigned(owner));
        }
        ownerIndex = modules->IndexOf(module);
    }
    static_cast<CComboBox*>(GetDlgItem(kOwner))->SetCurSel(ownerIndex);
    SetDlgItemText(kKind, kColumns[m_column].kind);
    // An empty caption is the mark of a separator; only an action has its caption, function and
    // confirmation fields enabled.
    const bool action = !menu->Name(index).IsEmpty();
    CheckRadioButton(kSeparator, kAction, action ? kAction : kSeparator);
    for (int id : {kKind, kSeparator, kAction, kOwner, kOwnerLabel})
        GetDlgItem(id)->EnableWindow(TRUE);
    ShowItemFields(action);
    m_filling = false;
}

void CScriptMenus::ShowItemFields(bool action)
{
    for (int id : {kCaption, kFunction, kConfirm, kCaptionLabel, kFunctionLabel})
        GetDlgItem(id)->EnableWindow(action ? TRUE : FALSE);
}

void CScriptMenus::FocusCaption()
{
    // Selecting the whole text lets the first key replace it, which suits the placeholder that
    // OnAction has just put there.
    auto* caption = static_cast<CEdit*>(GetDlgItem(kCaption));
    GotoDlgCtrl(caption);
    caption->SetSel(0, -1);
}

void CScriptMenus::OnListSelChange(UINT id)
{
    const int column = ColumnOf(id);
    if (column >= 0 && id == kColumns[column].list)
        Select(column);
}

void CScriptMenus::OnColumnButton(UINT id)
{
    const int column = ColumnOf(id);
    if (column < 0)
        return;
    if (id == kColumns[column].add)
        OnAdd(column);
    else if (id == kColumns[column].del)
        OnDelete(column);
    else if (id == kColumns[column].up)
        OnMove(column, -1);
    else if (id == kColumns[column].down)
        OnMove(column, +1);
}

void CScriptMenus::OnAdd(int column)
{
    UserMenu* menu = MenuOf(column);
    if (!menu)
        return;
    menu->InsertItem(*ListOf(column));
    // Select works from the list's own selection, so the item being edited is the line that
    // InsertItem left selected.
    Select(column);
    FocusCaption();
}

void CScriptMenus::OnDelete(int column)
{
    if (UserMenu* menu = MenuOf(column))
        menu->RemoveItem(*ListOf(column));
    // After a deletion no item is edited until the user picks one, even if the current item was in
    // another column.
    Select(-1);
}

void CScriptMenus::OnMove(int column, int delta)
{
    if (UserMenu* menu = MenuOf(column))
        menu->MoveItem(*ListOf(column), delta);
    // Shows the item that the list has selected after the move; a selection in another column is
    // dropped.
    Select(column);
}

// Needs a current item, since the result of MenuOf is used unchecked. Selecting the column again
// switches the fields between separator and action.
void CScriptMenus::SetCaption(int index, const CString& caption)
{
    MenuOf(m_column)->Name(index) = caption;
    MenuOf(m_column)->RefreshItem(*ListOf(m_column));
    Select(m_column);
}

void CScriptMenus::OnSeparator()
{
    const int index = CurrentIndex();
    // Only the caption is emptied. Function, confirmation and owner stay in the item, so changing
    // it back to an action shows the old function again.
    if (index >= 0)
        SetCaption(index, CString());
}

void CScriptMenus::OnAction()
{
    const int index = CurrentIndex();
    // The click also comes when "Action" is already checked: an action keeps its caption.
    if (index < 0 || !MenuOf(m_column)->Name(index).IsEmpty())
        return;
    SetCaption(index, NewCaption);
    FocusCaption();
}

void CScriptMenus::OnCaptionChange()
{
    const int index = CurrentIndex();
    if (m_filling || index < 0)
        return;
    CString text;
    GetDlgItemText(kCaption, text);
    // Only "Separator bar" makes a separator: an emptied edit leaves the caption.
    if (text.IsEmpty())
        return;
    UserMenu* menu = MenuOf(m_column);
    menu->Name(index) = text;
    // Only the line in the list is rewritten. Going through Select would set the edit's text again
    // and move the caret while the user types.
    menu->RefreshItem(*ListOf(m_column));
}

void CScriptMenus::OnFunctionChange()
{
    const int index = CurrentIndex();
    if (m_filling || index < 0)
        return;
    CString text;
    GetDlgItemText(kFunction, text);
    MenuOf(m_column)->Function(index) = text;
}

void CScriptMenus::OnConfirm()
{
    const int index = CurrentIndex();
    if (m_filling || index < 0)
        return;
    MenuOf(m_column)->Confirm(index) = IsDlgButtonChecked(kConfirm) == BST_CHECKED ? 1 : 0;
}

void CScriptMenus::OnOwnerChange()
{
    const int index = CurrentIndex();
    ModuleControl* modules = ModuleControl::Current();
    if (m_filling || index < 0 || !modules)
        return;
    // A position in the combo box is taken as a position in the module list; the bounds cover no
    // choice (-1) and a list that has become shorter since the box was filled.
    const int chosen = static_cast<CComboBox*>(GetDlgItem(kOwner))->GetCurSel();
    if (chosen < 0 || chosen >= modules->GetCount())
        return;
    MenuOf(m_column)->Owner(index) = int(modules->GetModule(chosen)->GetId());
}

void CScriptMenus::OnInclusion(UINT)
{
    if (m_filling)
        return;
    // One click writes the settings of three menus from the boxes as they now stand. The arguments
    // are background, channel, user: with only "+User" checked, the combined menu gets 0, 0, 1.
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    if (UserMenu* both = MenuOf(3))
        both->SetInclusions(0, checked(kBothChannel), checked(kBothUser));
    if (UserMenu* user = MenuOf(2))
        user->SetInclusions(checked(kUserBackground), 0, 0);
    if (UserMenu* channel = MenuOf(1))
        channel->SetInclusions(checked(kChannelBackground), 0, 0);
}
