/*
 * Lets the user edit a list of reactions, each tying a kind of IRC event and optional filters to a
 * script function or command in an owner module. The reactions live in the user preferences and
 * are edited in place, so the page keeps only an index, m_selected, and looks the entry up again
 * for each use. Select carries a reaction into the controls, and StoreSelection carries the
 * controls back, either quietly while the user types or with message boxes when the user commits.
 * The m_filling flag separates the two directions: while it is set, notifications raised by the
 * page's own writes are ignored. Leaving the page or applying first stores the selection and then
 * calls Subscribe on the list.
 */
#include "script/ScriptReactions.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessageTree.h"
#include "script/ModuleControl.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "script/ScriptEditor.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "script/ScriptPageTools.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlMessageMap.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/PropertySheet.h"
#include "ui/Static.h"
#include "ui/TreeCtrl.h"

#include <cstdlib>
#include <functional>

namespace {

constexpr UINT kTemplate = 148;
constexpr UINT kTip = 61224;
// Position of the script editor's page in the property sheet. OnCreate activates the page by this
// number, so reordering the sheet's pages means changing it too.
constexpr int kEditorPage = 3;

using R = CScriptReactions;
constexpr UINT kLabel = 0xFFFF;

const DialogItemTemplate kItems[] = {
    // Each heading over its column: the list's tab stops plus its text margin.
    {"STATIC", kLabel, 8, 4, 24, 8, "Active", SS_LEFT},
    {"STATIC", kLabel, 33, 4, 55, 8, "Owner module", SS_LEFT},
    {"STATIC", kLabel, 89, 4, 48, 8, "Function", SS_LEFT},
    {"STATIC", kLabel, 138, 4, 49, 8, "Event type", SS_LEFT},
    {"STATIC", kLabel, 188, 4, 100, 8, "Filter", SS_LEFT},
    {"LISTBOX", R::kList, 7, 14, 286, 56, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT},
    {"BUTTON", R::kAdd, 7, 74, 45, 14, "Add", WS_TABSTOP},
    {"BUTTON", R::kDelete, 56, 74, 45, 14, "Delete", WS_TABSTOP},
    {"BUTTON", R::kEnable, 105, 74, 45, 14, "Enable", WS_TABSTOP},
    {"BUTTON", R::kApply, 223, 74, 70, 14, "Apply changes", WS_TABSTOP},
    {"BUTTON", R::kHelp, 205, 74, 14, 13, "", WS_TABSTOP | BS_OWNERDRAW},
    {"STATIC", kLabel, 7, 94, 60, 8, "Owner module", SS_LEFT},
    {"COMBOBOX", R::kModule, 7, 104, 88, 80, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT},
    {"STATIC", kLabel, 7, 120, 60, 8, "Function", SS_LEFT},
    {"EDIT", R::kAction, 7, 130, 54, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", R::kCreate, 63, 129, 33, 14, "Create", WS_TABSTOP},
    {"SysTreeView32", R::kTree, 99, 94, 112, 100, "",
     WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"BUTTON", R::kChannelCheck, 215, 94, 78, 10, "Channel", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"EDIT", R::kChannel, 215, 105, 78, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", R::kSenderCheck, 215, 119, 78, 10, "Sender", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"EDIT", R::kSender, 215, 130, 78, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", R::kNumericCheck, 215, 144, 78, 10, "Numeric", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"EDIT", R::kNumeric, 215, 155, 78, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER},
    {"BUTTON", R::kTypeCheck, 215, 169, 78, 10, "Type", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"EDIT", R::kType, 215, 180, 78, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 300, 200, "Reactions", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// The controls that need a selected reaction; Select switches them on or off together. The list
// and the Add and Apply buttons are left out, so that they stay usable with nothing selected.
constexpr int kFilterControls[] = {R::kModule, R::kTree,          R::kAction,  R::kChannelCheck, R::kChannel,
                                   R::kSenderCheck, R::kSender, R::kNumericCheck, R::kNumeric,   R::kTypeCheck,
                                   R::kType,        R::kDelete, R::kEnable,       R::kCreate};

// Null while there are no user preferences, so callers test the result before using it.
ReactionList* List()
{
    return g_state.userPrefs ? g_state.userPrefs->GetReactions() : nullptr;
}

CString Text(const CDialog& page, int id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text;
}

}  // namespace

// The action box reports on losing focus rather than on each keystroke, so a function name is
// stored once it has been typed. The filter boxes report every change, including those made by
// SetDlgItemText, which is why m_filling is needed.
BEGIN_MESSAGE_MAP(CScriptReactions, CPropertyPage)
    ON_LBN_SELCHANGE(kList, OnListChange)
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_BN_CLICKED(kCreate, OnCreate)
    ON_BN_CLICKED(kEnable, OnEnable)
    ON_BN_CLICKED(kApply, OnApplyChanges)
    ON_BN_CLICKED(kChannelCheck, OnFieldChange)
    ON_BN_CLICKED(kSenderCheck, OnFieldChange)
    ON_BN_CLICKED(kNumericCheck, OnFieldChange)
    ON_BN_CLICKED(kTypeCheck, OnFieldChange)
    ON_EN_CHANGE(kChannel, OnFieldChange)
    ON_EN_CHANGE(kSender, OnFieldChange)
    ON_EN_CHANGE(kNumeric, OnFieldChange)
    ON_EN_CHANGE(kType, OnFieldChange)
    ON_CBN_SELCHANGE(kModule, OnFieldChange)
    ON_EN_KILLFOCUS(kAction, OnFieldChange)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnTreeChange)
    ON_MESSAGE(UM_ShowPageTip, OnShowTip)
END_MESSAGE_MAP()

CScriptReactions::CScriptReactions() : CPropertyPage(kTemplate) {}

BOOL CScriptReactions::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the member controls; m_numeric and m_list
    // can be used only after it.
    CPropertyPage::OnInitDialog();
    // With the digits-only style of the box, this keeps the numeric between 0 and 999.
    m_numeric.LimitText(3);
    // The headings in kItems stand 8 units right of these stops: 25, 81, 130 and 180 give 33, 89,
    // 138 and 188. Change both together.
    static const int stops[] = {25, 81, 130, 180};
    m_list.SetTabStops(4, stops);
    return TRUE;
}

void CScriptReactions::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kModule, m_modules);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kAction, m_action);
    DDX_Control(dx, kNumeric, m_numeric);
    DDX_Control(dx, kHelp, m_help);
}

// Refills the controls on each activation, because modules and reactions may have changed while
// another page was showing. The tip is posted rather than shown here, so that it comes after the
// activation has finished.
BOOL CScriptReactions::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Fill();
    PostMessage(UM_ShowPageTip);
    return TRUE;
}

LRESULT CScriptReactions::OnShowTip(WPARAM, LPARAM)
{
    ShowPageTip(*this, kTip);
    return 0;
}

// Returning FALSE keeps the user on this page, so a reaction that cannot be stored is not left
// behind half edited.
BOOL CScriptReactions::OnKillActive()
{
    if (!StoreSelection())
        return FALSE;
    if (ReactionList* list = List())
        list->Subscribe();
    FillList();
    return CPropertyPage::OnKillActive();
}

void CScriptReactions::Fill()
{
    // Emptying and filling the tree can move its selection, and OnTreeChange would then write a
    // wrong event code into the selected reaction.
    m_filling = true;
    m_modules.ResetContent();
    if (ModuleControl* control = ModuleControl::Current()) {
        for (int i = 0; i < control->GetCount(); ++i) {
            ScriptModule* module = control->GetModule(i);
            const int at = m_modules.AddString(module->GetName());
            // The combo box sorts its names, so a row number says nothing about the module's place
            // in ModuleControl. The id kept with the row is what StoreSelection, Select and
            // OnCreate go by.
            m_modules.SetItemData(at, DWORD_PTR(module->GetId()));
        }
    }
    m_tree.DeleteAllItems();
    MessageTypes().FillTree(m_tree, TVI_ROOT);
    m_filling = false;
    FillList();
    // Keeps the earlier selection if it still exists. With index 2 and three reactions it stays at
    // 2; if only two are left, it becomes -1 and the fields are disabled.
    Select(m_selected < (List() ? List()->GetCount() : 0) ? m_selected : -1);
}

void CScriptReactions::FillList()
{
    if (ReactionList* list = List())
        list->FillListBox(m_list);
}

// Checks the index on every call, since the list can shrink or be absent. Null means that nothing
// is selected.
Reaction* CScriptReactions::Selected() const
{
    ReactionList* list = List();
    if (!list || m_selected < 0 || m_selected >= list->GetCount())
        return nullptr;
    return list->At(m_selected);
}

// Copies the controls into the selected reaction; having no selection counts as success. All
// checks come before the first write, so a refusal leaves the reaction as it was. With commit
// false a refusal is silent, because the user may be halfway through a word. The event code is not
// handled here: OnTreeChange writes it directly.
BOOL CScriptReactions::StoreSelection(bool commit)
{
    Reaction* reaction = Selected();
    if (!reaction)
        return TRUE;
    const int module = m_modules.GetCurSel();
    const CString action = Text(*this, kAction);
    if (module < 0 || action.IsEmpty()) {
        // Asked at the points where the user commits, never on a focus change: the box itself
        // takes the focus.
        if (!commit)
            return FALSE;
        MessageBox("Kestrin is trying to update the currently-selected item, but you must enter the name of a "
                   "function (or IRC /-command) and select an owner module, first.",
                   "Function and module required", MB_OK | MB_ICONWARNING);
        // Puts the focus on what is missing; if both are, the module comes first.
        GotoDlgCtrl(GetDlgItem(module >= 0 ? kAction : kModule));
        return FALSE;
    }
    // The stored form parts its fields with Ctrl-A: a field holding one would come back from the
    // settings cut in the wrong places.
    for (const int field : {kAction, kChannel, kType, kSender}) {
        if (Text(*this, field).Find('\x01') < 0)
            continue;
        if (!commit)
            return FALSE;
        MessageBox("A reaction's function, channel, type and sender cannot hold the character Ctrl-A. Please "
                   "remove it, or send such a line from a script function instead.",
                   "Character not allowed", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(field));
        return FALSE;
    }
    const bool sender = IsDlgButtonChecked(kSenderCheck) != 0;
    const CString mask = Text(*this, kSender);
    // Only the presence of both marks is tested: "bob!*@*" passes and "bob" does not.
    const bool wholeMask = mask.Find('!') >= 0 && mask.Find('@') >= 0;
    // A mask without both marks would match no one, silently.
    if (commit && sender && !wholeMask) {
        MessageBox("The sender must be a mask of the form nickname!username@host, with \"*\" for any part "
                   "(for example bob!*@*).",
                   "Sender mask invalid", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(kSender));
        return FALSE;
    }
    reaction->m_channel = Text(*this, kChannel);
    reaction->m_text = Text(*this, kType);
    // A mask still being typed changes neither the mask nor its filter yet.
    const int keptSender = reaction->m_flags & IRCNotifyRequest::matchSender;
    if (wholeMask || !sender)
        reaction->m_mask = wholeMask ? mask : CString();
    // An empty box gives 0.
    reaction->m_numeric = int(std::strtol(Text(*this, kNumeric).c_str(), nullptr, 10));
    // Builds the flags anew from the check boxes. Filters that the event kind does not support
    // stay out because ShowFiltersOf has unticked their boxes.
    reaction->m_flags = (IsDlgButtonChecked(kTypeCheck) ? IRCNotifyRequest::matchText : 0) |
                        (IsDlgButtonChecked(kChannelCheck) ? IRCNotifyRequest::matchChannel : 0) |
                        (sender ? (wholeMask ? IRCNotifyRequest::matchSender : keptSender) : 0) |
                        (IsDlgButtonChecked(kNumericCheck) ? IRCNotifyRequest::matchNumeric : 0);
    reaction->m_action = action;
    reaction->m_owner = unsigned(m_modules.GetItemData(module));
    // The button's caption doubles as the state: it offers "Disable" while the reaction is active.
    // The wording here must match what Select and OnEnable write.
    reaction->m_active = Text(*this, kEnable) == "Disable";
    FillList();
    // Showing the values again mid-typing would put back what the user is changing.
    if (commit)
        Select(m_selected);
    return TRUE;
}

// Makes the reaction at index current and shows it; -1 or an index out of range clears the
// selection and disables the editing controls. It does not store the previous reaction, so callers
// do that first where its edits matter.
void CScriptReactions::Select(int index)
{
    // Set before Selected is called, which reads it.
    m_selected = index;
    Reaction* reaction = Selected();
    for (const int id : kFilterControls)
        GetDlgItem(id)->EnableWindow(reaction != nullptr);
    m_list.SetCurSel(reaction ? index : -1);
    if (!reaction) {
        m_selected = -1;
        return;
    }
    // Each SetDlgItemText on a filter box raises a change notification. Unguarded, the first would
    // run StoreSelection while later boxes still held the previous reaction's values, and would
    // copy those into this one.
    m_filling = true;
    SetDlgItemText(kAction, reaction->m_action);
    SetDlgItemText(kChannel, reaction->m_channel);
    SetDlgItemText(kSender, reaction->m_mask);
    SetDlgItemText(kType, reaction->m_text);
    CString numeric;
    numeric.Format("%d", reaction->m_numeric);
    SetDlgItemText(kNumeric, numeric);
    CheckDlgButton(kChannelCheck, (reaction->m_flags & IRCNotifyRequest::matchChannel) ? 1 : 0);
    CheckDlgButton(kSenderCheck, (reaction->m_flags & IRCNotifyRequest::matchSender) ? 1 : 0);
    CheckDlgButton(kTypeCheck, (reaction->m_flags & IRCNotifyRequest::matchText) ? 1 : 0);
    CheckDlgButton(kNumericCheck, (reaction->m_flags & IRCNotifyRequest::matchNumeric) ? 1 : 0);
    SetDlgItemText(kEnable, reaction->m_active ? "Disable" : "Enable");
    // If the owner's id is not among the modules, the box stays empty, and StoreSelection refuses
    // until the user picks one.
    m_modules.SetCurSel(-1);
    for (int i = 0; i < m_modules.GetCount(); ++i) {
        if (unsigned(m_modules.GetItemData(i)) == reaction->m_owner)
            m_modules.SetCurSel(i);
    }
    // Must be cleared before the tree is touched, because OnTreeChange does nothing while it is
    // set and the filters would not be updated.
    m_filling = false;
    // The tree's selection change shows the filters of the kind.
    const DWORD code = reaction->m_eventCode;
    HTREEITEM found = nullptr;
    // Walks the tree depth first and stops at the first item carrying the code; the test of found
    // ends the loops at every level.
    std::function<void(HTREEITEM)> search = [&](HTREEITEM item) {
        for (HTREEITEM child = m_tree.GetChildItem(item); child && !found; child = m_tree.GetNextSiblingItem(child)) {
            if (DWORD(m_tree.GetItemData(child)) == code)
                found = child;
            else
                search(child);
        }
    };
    search(TVI_ROOT);
    if (found) {
        m_tree.EnsureVisible(found);
        // Selecting the item that is already selected raises no notification, so the filters are
        // updated directly in that case.
        if (m_tree.GetSelectedItem() == found)
            ShowFiltersOf(code);
        else
            m_tree.SelectItem(found);
    } else {
        // OnTreeChange ignores a change to no item, so here too the filters need a direct call.
        m_tree.SelectItem(nullptr);
        ShowFiltersOf(code);
    }
}

void CScriptReactions::EnableFilter(int check, int edit, bool on)
{
    GetDlgItem(check)->EnableWindow(on);
    GetDlgItem(edit)->EnableWindow(on);
}

// Enables the filters that this kind of event supports and switches off the rest, in the reaction
// as well as on screen. Moving from a kind with a channel to one without and back therefore leaves
// the channel filter unticked, though its text is kept.
void CScriptReactions::ShowFiltersOf(unsigned long code)
{
    Reaction* reaction = Selected();
    if (!reaction)
        return;
    IRCNotifyList::Attributes has;
    // FindNode's result is used without a null test, so it is asked only about codes known to be
    // message types.
    if (IsMessageType(DWORD(code)))
        has = MessageTypes().FindNode(DWORD(code))->GetAttributes();
    const struct {
        int allowed, flag, check, edit;
    } filters[] = {
        {has.channel, IRCNotifyRequest::matchChannel, kChannelCheck, kChannel},
        {has.sender, IRCNotifyRequest::matchSender, kSenderCheck, kSender},
        {has.type, IRCNotifyRequest::matchText, kTypeCheck, kType},
        {has.numeric, IRCNotifyRequest::matchNumeric, kNumericCheck, kNumeric},
    };
    m_filling = true;
    for (const auto& f : filters) {
        if (!f.allowed) {
            reaction->m_flags &= ~f.flag;
            CheckDlgButton(f.check, 0);
        }
        EnableFilter(f.check, f.edit, f.allowed != 0);
    }
    m_filling = false;
}

void CScriptReactions::OnTreeChange(NMHDR* header, LRESULT* result)
{
    *result = 0;
    Reaction* reaction = Selected();
    // Filling the tree or selecting nothing moves its selection too: there is nothing to change.
    if (!reaction || m_filling)
        return;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    if (!change->itemNew.hItem)
        return;
    // Each tree item carries its event code as its data, the same value that Select searches for.
    reaction->m_eventCode = DWORD(change->itemNew.lParam);
    ShowFiltersOf(reaction->m_eventCode);
    FillList();
}

void CScriptReactions::OnListChange()
{
    // Read before storing, because StoreSelection ends by highlighting the old row again. With row
    // 1 current and row 3 clicked, row 1 is stored and reselected, and only then does Select move
    // to 3.
    const int chosen = m_list.GetCurSel();
    if (!StoreSelection()) {
        // Puts the highlight back on the reaction whose fields are still showing, so that list and
        // fields agree.
        m_list.SetCurSel(m_selected);
        return;
    }
    Select(chosen);
}

// Stores each edit as it happens, without messages. Changes made by the page itself, or with no
// reaction selected, are ignored.
void CScriptReactions::OnFieldChange()
{
    if (m_filling || !Selected())
        return;
    StoreSelection(false);
}

void CScriptReactions::OnAdd()
{
    ReactionList* list = List();
    // The current reaction is stored first, since selecting the new one overwrites its fields.
    if (!list || !StoreSelection())
        return;
    list->Add(-1);
    FillList();
    // Relies on the new reaction standing last in the list.
    Select(list->GetCount() - 1);
    Reaction* reaction = Selected();
    if (reaction && reaction->m_action.IsEmpty()) {
        // StoreSelection refuses an empty action, so a new reaction starts with a placeholder. The
        // text is selected below, so that typing replaces it.
        reaction->m_action = "EnterFuncName";
        FillList();
        m_filling = true;
        SetDlgItemText(kAction, reaction->m_action);
        m_filling = false;
        GotoDlgCtrl(&m_action);
        m_action.SetSel(0, -1);
    }
}

void CScriptReactions::OnDelete()
{
    ReactionList* list = List();
    if (!list || !Selected())
        return;
    list->Remove(m_selected);
    // List box rows and reactions share their indexes, which holds because the box is created
    // without sorting.
    m_list.DeleteString(UINT(m_selected));
    // After the removal the same index would name the next reaction: with three entries, deleting
    // 1 puts the former 2 in its place. Clearing the selection keeps the old field values from
    // being stored into it.
    Select(-1);
}

void CScriptReactions::OnEnable()
{
    Reaction* reaction = Selected();
    if (!reaction)
        return;
    reaction->m_active = !reaction->m_active;
    // The caption has to follow the flag at once, because the next StoreSelection reads the state
    // back from it.
    SetDlgItemText(kEnable, reaction->m_active ? "Disable" : "Enable");
    FillList();
}

void CScriptReactions::OnApplyChanges()
{
    if (!StoreSelection())
        return;
    if (ReactionList* list = List())
        list->Subscribe();
    FillList();
}

// Adds a function named in the action box to the chosen module, gives it a skeleton body and opens
// it in the editor page.
void CScriptReactions::OnCreate()
{
    const CString name = Text(*this, kAction);
    // These characters and the space mark a command line or a call rather than a bare name: "/msg
    // bob hi" is turned away, while "OnJoin" passes.
    if (name.IsEmpty() || name.FindOneOf("/()\",") >= 0 || name.Find(' ') >= 0) {
        MessageBox("The \"Create Function\" button is only used if you've entered a function name in the box, not if "
                   "you entered a standard IRC-command.\n\nFor more information, click on the \"Help and advice\" "
                   "bar.",
                   "Function name invalid", MB_OK);
        return;
    }
    const int at = m_modules.GetCurSel();
    ModuleControl* control = ModuleControl::Current();
    ScriptModule* module = at >= 0 && control ? control->FindById(unsigned(m_modules.GetItemData(at))) : nullptr;
    if (!module) {
        MessageBox("Before you can create a function, you must select a module to add the new function to.",
                   "No owner-module selected", MB_OK);
        return;
    }
    // A name that differs only in capitals would hide one of the two from its command word.
    if (FindFunctionNoCase(*module, name) >= 0) {
        MessageBox("A function of that name already exists in the chosen module.", "Function can't be created", MB_OK);
        return;
    }
    ScriptFunction* function = module->AddFunction(name);
    if (!function)
        return;
    // The source has to open with the function's own name: for "OnJoin" the first line is "OnJoin
    // <>". The skeleton returns <1,0>, the default its comments describe.
    function->SetSource(name + " <>\r\n  {\r\n  // Add code that handles the reaction here.\r\n  // You may want to use "
                               "the global variables\r\n  // that will have been set for the event.\r\n\r\n  // Return "
                               "a pair depending on what you want\r\n  // to happen with future message processing. "
                               "Default:\r\n  // <Continue processing, don't mark done>\r\n  return <1,0>;\r\n  }\r\n");
    CPropertySheet* sheet = GetSheet();
    // Changing the page runs OnKillActive here, which stores the reaction. If that is refused,
    // this page stays in front, but the function has already been created.
    if (!sheet || sheet->GetPageCount() <= kEditorPage || !sheet->SetActivePage(kEditorPage))
        return;
    // Done after the page is active, so that the editor's controls exist when it is told which
    // function to show.
    if (auto* editor = dynamic_cast<CScriptEditor*>(sheet->GetPage(kEditorPage)))
        editor->ShowFunction(control->IndexOf(module), name);
}
