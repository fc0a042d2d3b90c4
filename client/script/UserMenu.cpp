/*
 * Keeps an editable popup menu whose items run a command line or a script function on a nick, a
 * channel or both. Load() and Save() move the items between memory and the application profile.
 * Show() builds the popup, with the items of other menus if asked, and remembers the targets;
 * UserMenuForCommand() finds the menu a chosen id belongs to, and OnCommand() runs the item. An id
 * is m_firstId plus the item's index, so changing the items changes what the ids of an open popup
 * mean. The list box methods edit items and rows together.
 */
#include "script/UserMenu.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "script/Variable.h"
#include "ui/ListBox.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/OutputBuffer.h"

#include <algorithm>
#include <utility>

// Written by Show() before the popup opens and read by OnCommand(). The menus share this pair, so
// the last one shown decides the targets.
CString g_menuTargetNick;
CString g_menuTargetChannel;

namespace {

// A damaged "Count" must not make loading read millions of missing values.
constexpr int MaxItems = 1000;
const char* const SeparatorLine = "------------------------------";

CString ValueName(int index, const char* what)
{
    CString name;
    name.Format("%i%s", index, what);
    return name;
}

// The "User" module's id; before the module manager has one, items keep 0,
// which stands for that module.
int UserModuleId()
{
    return int(ModuleControl::CurrentUserModuleId());
}

CString ListLine(const CString& name)
{
    return name.IsEmpty() ? CString(SeparatorLine) : name;
}

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

}  // namespace

UserMenu::UserMenu(const CString& section, int firstId) : m_section(section), m_firstId(firstId)
{
    Load();
}

UserMenu::~UserMenu() = default;

// Appends to m_items without emptying it, so it counts on the empty list it finds in the
// constructor. A "Count" of 5000 reads 1000 items, a negative one none.
void UserMenu::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const int count = std::clamp(int(app->GetProfileInt(m_section, "Count", 0)), 0, MaxItems);
    for (int i = 0; i < count; ++i)
        m_items.push_back(Item{app->GetProfileString(m_section, ValueName(i, "Name"), ""),
                               app->GetProfileString(m_section, ValueName(i, "Function"), ""),
                               int(app->GetProfileInt(m_section, ValueName(i, "Confirm"), 0)),
                               int(app->GetProfileInt(m_section, ValueName(i, "Owner"), 0))});
    m_includeBackground = int(app->GetProfileInt(m_section, "AddBackground", 0));
    m_includeChannel = int(app->GetProfileInt(m_section, "AddChannel", 0));
    m_includeUser = int(app->GetProfileInt(m_section, "AddUser", 0));
}

void UserMenu::Save() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Emptied first, so that a shorter menu leaves no old items behind.
    app->WriteProfileString(m_section, nullptr, nullptr);
    app->WriteProfileInt(m_section, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = m_items[std::size_t(i)];
        app->WriteProfileString(m_section, ValueName(i, "Name"), item.name);
        app->WriteProfileString(m_section, ValueName(i, "Function"), item.function);
        app->WriteProfileInt(m_section, ValueName(i, "Confirm"), item.confirm);
        app->WriteProfileInt(m_section, ValueName(i, "Owner"), item.owner);
    }
    app->WriteProfileInt(m_section, "AddBackground", m_includeBackground);
    app->WriteProfileInt(m_section, "AddChannel", m_includeChannel);
    app->WriteProfileInt(m_section, "AddUser", m_includeUser);
}

void UserMenu::AppendItems(CMenu& popup) const
{
    // Only the first IdBlock items have ids of this menu's own.
    const int shown = std::min(GetCount(), IdBlock);
    // A separator uses up an id as well, so that id minus m_firstId stays the item's index. With
    // m_firstId 500, the item at index 3 gets 503 whatever stands before it.
    for (int i = 0; i < shown; ++i) {
        const CString& name = m_items[std::size_t(i)].name;
        if (name.IsEmpty())
            popup.AppendMenu(MF_SEPARATOR, UINT_PTR(m_firstId + i));
        else
            popup.AppendMenu(MF_STRING, UINT_PTR(m_firstId + i), name);
    }
}

void UserMenu::Show(int x, int y, const CString& nick, const CString& channel)
{
    m_popup.reset();
    auto popup = std::make_unique<CMenu>();
    if (!popup->CreatePopupMenu())
        return;
    AppendItems(*popup);
    CUserPrefs* prefs = g_state.userPrefs;
    // An included menu adds its items under its own ids, so a choice among them belongs to that
    // menu's OnCommand(). Its own inclusions are not followed, so two menus that include each
    // other cause no loop.
    const int included[][2] = {{m_includeUser, User}, {m_includeChannel, Channel}, {m_includeBackground, Background}};
    for (const auto& [flag, number] : included) {
        UserMenu* other = flag && prefs ? prefs->GetUserMenu(number) : nullptr;
        // A menu that includes itself would only show its items twice.
        if (!other || other == this)
            continue;
        popup->AppendMenu(MF_SEPARATOR);
        other->AppendItems(*popup);
    }
    m_popup = std::move(popup);
    g_menuTargetNick = nick;
    g_menuTargetChannel = channel;
    m_popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, x, y, AfxGetMainWnd());
}

// FALSE when the id is not one of this menu's items or the user does not answer Yes; TRUE
// otherwise, even when there is no command processor to run the item.
BOOL UserMenu::OnCommand(int id)
{
    const int index = id - m_firstId;
    if (index < 0 || index >= IdBlock || index >= GetCount())
        return FALSE;
    const Item& item = m_items[std::size_t(index)];
    // Copies: the item runs commands and scripts, which may change the menu and the targets.
    const CString name = item.name;
    const CString function = item.function;
    const CString nick = g_menuTargetNick;
    const CString channel = g_menuTargetChannel;
    if (item.confirm) {
        CString text;
        if (!nick.IsEmpty() && !channel.IsEmpty())
            text.Format("Are you sure you want to carry out the %s menu command (%s) on %s, in channel %s?",
                        name.c_str(), function.c_str(), nick.c_str(), channel.c_str());
        else if (!nick.IsEmpty())
            text.Format("Are you sure you want to carry out the %s menu command (%s) on %s?", name.c_str(),
                        function.c_str(), nick.c_str());
        else if (!channel.IsEmpty())
            text.Format("Are you sure you want to carry out the %s menu command (%s) in channel %s?", name.c_str(),
                        function.c_str(), channel.c_str());
        else
            text.Format("Are you sure you want to carry out the %s menu command?", name.c_str());
        if (MessageBox(MainWindow(), text, "Menu confirmation", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    if (!g_commandProcessor)
        return TRUE;
    COutputBuffer nowhere;
    ob<COutputWnd> current(g_state.currentOutput);
    COutputBuffer* sink = g_state.currentOutput ? &current : &nowhere;
    if (function[0] == '/') {
        g_commandProcessor->ProcessLine(function, channel, nick, sink);
        return TRUE;
    }
    // A function by name gets the targets it has as a script call's arguments.
    CVariable args[2];
    // args[0] collects the targets, channel before nick: "#a" and "bob" become its two components,
    // and a nick alone becomes the first. With no target, first stays 1 and Dispatch() gets args +
    // 1, the empty text, instead of an argument without components.
    int first = 1;
    if (!channel.IsEmpty() || !nick.IsEmpty()) {
        first = 0;
        if (!channel.IsEmpty())
            args[0].AddString(channel);
        if (!nick.IsEmpty())
            args[0].AddString(nick);
    }
    args[1].SetText(CString());
    CVariable result;
    g_commandProcessor->Dispatch(function, args + first, channel, nick, sink, &result);
    return TRUE;
}

bool UserMenu::Valid(int index) const
{
    if (index >= 0 && index < GetCount())
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

// The reference leads into m_items, so it must not be kept across an insertion or removal. For a
// bad index it is m_spareText, emptied at each such call, so a write there reaches no item.
CString& UserMenu::Name(int index)
{
    if (!Valid(index))
        return m_spareText = CString();
    return m_items[std::size_t(index)].name;
}

CString& UserMenu::Function(int index)
{
    if (!Valid(index))
        return m_spareText = CString();
    return m_items[std::size_t(index)].function;
}

int& UserMenu::Confirm(int index)
{
    if (!Valid(index))
        return m_spareNumber = 0;
    return m_items[std::size_t(index)].confirm;
}

// Unlike EffectiveOwner(), this puts the "User" module's id into an item whose owner is 0, so a
// mere read can change what Save() writes.
int& UserMenu::Owner(int index)
{
    if (!Valid(index))
        return m_spareNumber = 0;
    int& owner = m_items[std::size_t(index)].owner;
    if (owner == 0)
        owner = UserModuleId();
    return owner;
}

int UserMenu::EffectiveOwner(int index) const
{
    const int owner = m_items[std::size_t(index)].owner;
    return owner == 0 ? UserModuleId() : owner;
}

void UserMenu::GetInclusions(int& background, int& channel, int& user) const
{
    background = m_includeBackground;
    channel = m_includeChannel;
    user = m_includeUser;
}

void UserMenu::SetInclusions(int background, int channel, int user)
{
    m_includeBackground = background;
    m_includeChannel = channel;
    m_includeUser = user;
}

// index is not checked; it may run from 0 to GetCount(), and GetCount() itself appends.
void UserMenu::InsertAt(int index, Item item)
{
    m_items.insert(m_items.begin() + std::ptrdiff_t(index), std::move(item));
}

void UserMenu::EraseAt(int index)
{
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
}

void UserMenu::AppendItem()
{
    InsertAt(GetCount(), Item{CString(), CString(), 0, UserModuleId()});
}

void UserMenu::RemoveModuleItems(int moduleId)
{
    // From the end down, since erasing an item moves the later ones and upward steps would skip
    // one. Items with owner 0 go along with the "User" module's.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (EffectiveOwner(i) == moduleId)
            EraseAt(i);
    }
}

// Row and item numbers must agree, because the methods below use the selected row as the item
// index; a sorting list box would break this.
void UserMenu::FillListBox(CListBox& list) const
{
    list.ResetContent();
    for (const Item& item : m_items)
        list.AddString(ListLine(item.name));
}

void UserMenu::InsertItem(CListBox& list)
{
    const char* const newName = "(Enter name here)";
    // The new item goes in front of the selected one, or at the end when nothing is selected.
    int at = list.GetCurSel();
    if (at < 0 || at > GetCount())
        at = GetCount();
    InsertAt(at, Item{newName, "(Enter func. here)", 0, UserModuleId()});
    list.InsertString(at, newName);
    list.SetCurSel(at);
}

void UserMenu::RemoveItem(CListBox& list)
{
    const int at = list.GetCurSel();
    if (at < 0 || at >= GetCount())
        return;
    EraseAt(at);
    list.DeleteString(UINT(at));
}

void UserMenu::MoveItem(CListBox& list, int delta)
{
    const int from = list.GetCurSel();
    const int count = std::min(GetCount(), list.GetCount());
    const int to = from + delta;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    Item item = m_items[std::size_t(from)];
    // Copied now, because the item is moved from before its row is written.
    const CString name = item.name;
    EraseAt(from);
    // to counts after the removal, which suits both directions: in A B C D, moving B by 1 leaves A
    // C D, and inserting at 2 gives A C B D.
    InsertAt(to, std::move(item));
    list.DeleteString(UINT(from));
    list.InsertString(to, ListLine(name));
    list.SetCurSel(to);
}

void UserMenu::RefreshItem(CListBox& list) const
{
    const int at = list.GetCurSel();
    if (at < 0 || at >= GetCount())
        return;
    list.DeleteString(UINT(at));
    list.InsertString(at, ListLine(m_items[std::size_t(at)].name));
    list.SetCurSel(at);
}

UserMenu* UserMenuForCommand(CUserPrefs* prefs, int id)
{
    if (!prefs)
        return nullptr;
    for (int number : {UserMenu::Background, UserMenu::Channel, UserMenu::User, UserMenu::Both}) {
        UserMenu* menu = prefs->GetUserMenu(number);
        // The whole block counts, not just the items in use; OnCommand() turns down an id past the
        // last item. The blocks must not overlap, as the first match wins.
        if (menu && id >= menu->GetFirstId() && id < menu->GetFirstId() + UserMenu::IdBlock)
            return menu;
    }
    return nullptr;
}
