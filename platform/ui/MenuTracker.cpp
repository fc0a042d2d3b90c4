/*
 * Shows a popup menu and returns or posts the command chosen from it. TrackPopupMenu lets the
 * owner prepare the menu, then either takes an answer from the modal automation or runs a
 * MenuTracker. The tracker runs its own message loop and keeps the open menus as a stack of
 * levels, the first menu at 0 and the deepest submenu last. Keys act on the deepest level, the
 * mouse on whichever level it is over. Both end in Finish, which stores the choice and stops the
 * loop; the windows are closed before the result goes out.
 */
#include "ui/MenuTracker.h"

#include "base/Cp1252.h"
#include "display/Display.h"
#include "ui/Capture.h"
#include "ui/DialogMessages.h"
#include "ui/Keyboard.h"
#include "ui/MenuWindow.h"
#include "ui/MessageLoop.h"
#include "ui/Mnemonic.h"
#include "ui/ModalAutomation.h"
#include "ui/SystemMenu.h"
#include "ui/WinThread.h"

#include <algorithm>

namespace {

// A command that can be carried out. Disabled items fail here but pass Selectable, so they can be
// highlighted and still not chosen.
bool Choosable(const MenuItemData& item)
{
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && !item.submenu;
}

bool Selectable(const MenuItemData& item)
{
    return !(item.flags & MF_SEPARATOR);
}

std::vector<MenuItemRecord> Record(HMENU menu, HWND owner, bool systemMenu, UINT flags, int depth)
{
    std::vector<MenuItemRecord> out;
    std::optional<std::vector<MenuItemData>> items = MenuItems(menu);
    // The depth limit ends the recursion if a menu contains itself.
    if (!items || depth > 16)
        return out;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const MenuItemData& item = (*items)[i];
        MenuItemRecord record;
        record.id = item.submenu ? 0 : item.id;
        record.flags = item.flags | (item.submenu ? UINT(MF_POPUP) : 0u);
        record.text = item.text;
        if (item.submenu) {
            // What the user would see on opening it.
            NotifyMenuOpening(owner, item.submenu, int(i), systemMenu, flags);
            record.submenu = Record(item.submenu, owner, systemMenu, flags, depth + 1);
        }
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace

// The message is sent, not posted, so the owner has finished changing the menu on return. Read the
// items after this call, not before.
void NotifyMenuOpening(HWND owner, HMENU menu, int index, bool systemMenu, UINT flags)
{
    if (owner && IsWindow(owner) && !(flags & TPM_NONOTIFY))
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, systemMenu ? 1 : 0));
}

bool IsChoosableMenuCommand(HMENU menu, UINT id)
{
    std::optional<std::vector<MenuItemData>> items = MenuItems(menu);
    // Id 0 stands for nothing chosen, so it is refused as a choice.
    if (!items || id == 0)
        return false;
    for (const MenuItemData& item : *items) {
        if (item.submenu) {
            // A disabled submenu cannot be opened, so the commands inside it do not count.
            if (!(item.flags & (MF_GRAYED | MF_DISABLED)) && IsChoosableMenuCommand(item.submenu, id))
                return true;
        } else if (Choosable(item) && item.id == id) {
            return true;
        }
    }
    return false;
}

MenuTracker::MenuTracker(HMENU menu, UINT flags, HWND owner, bool systemMenu)
    : m_menu(menu), m_flags(flags), m_owner(owner), m_system(systemMenu)
{
}

MenuTracker::~MenuTracker()
{
    // Closes whatever is still open if Run did not get that far.
    CloseFrom(0);
}

UINT MenuTracker::Run(POINT at)
{
    std::optional<std::vector<MenuItemData>> items = MenuItems(m_menu);
    if (!items)
        return 0;
    const SIZE size = MenuWindow::Measure(*items);
    // A menu 120 wide asked for at x = 300 starts at 240 when centred and at 180 when
    // right-aligned.
    if (m_flags & TPM_CENTERALIGN)
        at.x -= size.cx / 2;
    else if (m_flags & TPM_RIGHTALIGN)
        at.x -= size.cx;
    if (m_flags & TPM_VCENTERALIGN)
        at.y -= size.cy / 2;
    else if (m_flags & TPM_BOTTOMALIGN)
        at.y -= size.cy;
    MenuWindow* first = MenuWindow::Open(this, m_menu, at, m_owner);
    if (!first)
        return 0;
    m_levels.push_back(first);
    // The handles are kept beside the pointers, index for index, so that IsWindow can tell whether
    // a level is alive before its object is used. The two lists must grow and shrink together.
    m_levelWindows.push_back(first->m_hWnd);
    m_buttonWasDown = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
    // With the capture held, a click outside the menus still comes here and can close them.
    SetCapture(first->m_hWnd);
    while (!m_done) {
        // Either window may be destroyed by a message handled in the previous round.
        if ((m_owner && !IsWindow(m_owner)) || !IsWindow(m_levelWindows.front()))
            break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue, so it is posted again with its exit code
            // for the outer loop to end as well.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // The menu takes every key while it is open.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            Key(UINT(msg.wParam));
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            Char(UINT(msg.wParam));
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
            continue;
        DispatchMessage(&msg);
    }
    CloseFrom(0);
    return m_chosen;
}

void MenuTracker::Finish(UINT id)
{
    m_chosen = id;
    m_done = true;
    // The loop may be about to wait in GetMessage; this empty message wakes it so that it sees
    // m_done.
    PostMessage(nullptr, WM_NULL, 0, 0);
}

// Closes the given level and all deeper ones, deepest first: with three open, CloseFrom(1) leaves
// only the first menu.
void MenuTracker::CloseFrom(int level)
{
    while (int(m_levels.size()) > level) {
        MenuWindow* window = m_levels.back();
        const HWND hwnd = m_levelWindows.back();
        // The entries come off before Close, so anything it sets off finds only the levels that
        // remain.
        m_levels.pop_back();
        m_levelWindows.pop_back();
        if (IsWindow(hwnd))
            window->Close();
    }
    if (!m_levels.empty()) {
        MenuWindow* top = m_levels.back();
        if (IsWindow(m_levelWindows.back()) && top->Highlight() >= 0)
            InvalidateRect(m_levelWindows.back(), nullptr, FALSE);
    }
}

void MenuTracker::OpenSubmenu(int level, int index, bool highlightFirst)
{
    MenuWindow* parent = m_levels[std::size_t(level)];
    const MenuItemData& item = parent->Items()[std::size_t(index)];
    if (!item.submenu || (item.flags & (MF_GRAYED | MF_DISABLED)))
        return;
    // The submenu is already showing, so moving the mouse along its item does not close and reopen
    // it.
    if (Deepest() > level && m_levels[std::size_t(level + 1)]->Menu() == item.submenu)
        return;
    // A submenu opened from another item of this level has to go first, as each level holds one
    // menu.
    CloseFrom(level + 1);
    NotifyMenuOpening(m_owner, item.submenu, index, m_system, m_flags);
    const RECT r = parent->ItemScreenRect(index);
    RECT outer{};
    GetWindowRect(m_levelWindows[std::size_t(level)], &outer);
    // Read only now, since the owner may just have filled the submenu.
    std::optional<std::vector<MenuItemData>> items = MenuItems(item.submenu);
    if (!items)
        return;
    const SIZE size = MenuWindow::Measure(*items);
    // The submenu overlaps its parent by 2 pixels. With a parent from 100 to 220, a submenu 100
    // wide and a screen edge at 300, x = 218 would run over, so it flips to the left side at x =
    // 2.
    POINT at{outer.right - 2, r.top - 2};
    if (at.x + size.cx > GetDisplay().ScreenRect().right)
        at.x = outer.left - size.cx + 2;
    MenuWindow* sub = MenuWindow::Open(this, item.submenu, at, m_owner);
    if (!sub)
        return;
    m_levels.push_back(sub);
    m_levelWindows.push_back(sub->m_hWnd);
    if (highlightFirst)
        Move(level + 1, 1);
}

void MenuTracker::Move(int level, int delta)
{
    MenuWindow* window = m_levels[std::size_t(level)];
    const std::vector<MenuItemData>& items = window->Items();
    const int n = int(items.size());
    if (n == 0)
        return;
    int at = window->Highlight();
    for (int step = 0; step < n; ++step) {
        // With no highlight it starts from the end it moves away from; otherwise it wraps. In 4
        // items, down from 3 gives 0 and up from 0 gives 3.
        at = at < 0 ? (delta > 0 ? 0 : n - 1) : (at + delta + n) % n;
        // Separators are skipped. After n steps with nothing selectable the highlight stays as it
        // was.
        if (Selectable(items[std::size_t(at)])) {
            window->SetHighlight(at);
            return;
        }
    }
}

void MenuTracker::Activate(int level, int index, bool fromKeyboard)
{
    MenuWindow* window = m_levels[std::size_t(level)];
    // Enter with nothing highlighted arrives as a negative index and does nothing.
    if (index < 0 || index >= int(window->Items().size()))
        return;
    const MenuItemData& item = window->Items()[std::size_t(index)];
    if (item.submenu) {
        OpenSubmenu(level, index, fromKeyboard);
        return;
    }
    // A disabled item leaves the menu open.
    if (Choosable(item))
        Finish(item.id);
}

void MenuTracker::Key(UINT key)
{
    if (m_levels.empty())
        return;
    const int deepest = Deepest();
    MenuWindow* window = m_levels[std::size_t(deepest)];
    switch (key) {
    case VK_DOWN:
        Move(deepest, 1);
        break;
    case VK_UP:
        Move(deepest, -1);
        break;
    case VK_RIGHT:
        if (window->Highlight() >= 0 && window->Items()[std::size_t(window->Highlight())].submenu)
            OpenSubmenu(deepest, window->Highlight(), true);
        break;
    case VK_LEFT:
        // Left goes back one level but does not close the first menu.
        if (deepest > 0)
            CloseFrom(deepest);
        break;
    case VK_RETURN:
    case VK_SPACE:
        Activate(deepest, window->Highlight(), true);
        break;
    case VK_ESCAPE:
        // Escape leaves one level at a time; on the first menu it ends tracking with nothing
        // chosen.
        if (deepest > 0)
            CloseFrom(deepest);
        else
            Finish(0);
        break;
    case VK_MENU:
    case VK_F10:
        Finish(0);
        break;
    default:
        break;
    }
}

void MenuTracker::Char(UINT ch)
{
    // Access keys are code page 1252 letters; a character beyond it picks nothing.
    if (m_levels.empty() || ch < 32 || ch > 0xFF)
        return;
    const int deepest = Deepest();
    MenuWindow* window = m_levels[std::size_t(deepest)];
    const char letter = Cp1252ToUpper(char(ch));
    const std::vector<MenuItemData>& items = window->Items();
    std::vector<int> matches;
    for (int i = 0; i < int(items.size()); ++i) {
        if (Selectable(items[std::size_t(i)]) && MnemonicOf(items[std::size_t(i)].text.c_str()) == letter)
            matches.push_back(i);
    }
    if (matches.empty())
        return;
    // A letter with a single match acts at once, opening the submenu or choosing the command.
    if (matches.size() == 1) {
        window->SetHighlight(matches.front());
        Activate(deepest, matches.front(), true);
        return;
    }
    // Several items share the letter: each press moves to the next of them.
    auto next = std::upper_bound(matches.begin(), matches.end(), window->Highlight());
    // With matches at 1, 4 and 6, a highlight on 4 moves to 6, and one on 6 goes round to 1.
    // Nothing is chosen until Enter or Space.
    window->SetHighlight(next == matches.end() ? matches.front() : *next);
}

void MenuTracker::Mouse(UINT message, POINT screen)
{
    int level = -1, index = -1;
    // Deepest first, because a submenu overlaps the edge of its parent.
    for (int l = Deepest(); l >= 0; --l) {
        if (m_levels[std::size_t(l)]->Contains(screen)) {
            level = l;
            index = m_levels[std::size_t(l)]->ItemAt(screen);
            break;
        }
    }
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                      message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    // The right button's release chooses only when the caller asked for it with TPM_RIGHTBUTTON.
    const bool up = message == WM_LBUTTONUP || (message == WM_RBUTTONUP && (m_flags & TPM_RIGHTBUTTON));
    if (down) {
        m_buttonWasDown = false;
        // A press outside every menu dismisses them; one inside waits for the release to choose.
        if (level < 0)
            Finish(0);
        return;
    }
    if (message == WM_MOUSEMOVE) {
        if (level < 0) {
            // Off the menus: the highlight goes unless it leads to an open submenu.
            MenuWindow* deepest = m_levels.back();
            if (deepest->Highlight() >= 0 && !deepest->Items()[std::size_t(deepest->Highlight())].submenu)
                deepest->SetHighlight(-1);
            return;
        }
        m_levels[std::size_t(level)]->SetHighlight(index);
        if (index >= 0 && m_levels[std::size_t(level)]->Items()[std::size_t(index)].submenu)
            OpenSubmenu(level, index, false);
        else
            CloseFrom(level + 1);
        return;
    }
    // A release away from the items does nothing: it may end the press that opened the menu.
    if (up) {
        if (level >= 0 && index >= 0)
            Activate(level, index, false);
        m_buttonWasDown = false;
    }
}

void MenuTracker::Lost()
{
    // A choice already made by Finish must not be overwritten with 0.
    if (!m_done)
        Finish(0);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT)
{
    if (!IsMenu(menu))
        return FALSE;
    const bool systemMenu = owner && IsSystemMenuOf(menu, owner);
    // Done before the owner is notified, so the owner's own changes to the states come last.
    if (systemMenu)
        UpdateSystemMenuStates(owner, menu);
    NotifyMenuOpening(owner, menu, 0, systemMenu, flags);
    // The owner's handler may have destroyed the menu.
    if (!IsMenu(menu))
        return FALSE;
    // Nothing to choose from: no window, no hold on the mouse, nothing chosen.
    if (std::optional<std::vector<MenuItemData>> items = MenuItems(menu); !items || items->empty())
        return FALSE;
    UINT chosen = 0;
    if (ModalIsAutomated()) {
        PopupMenuRequest request;
        request.owner = owner;
        request.point = POINT{x, y};
        request.flags = flags;
        request.items = Record(menu, owner, systemMenu, flags, 0);
        ModalAutomation* automation = GetModalAutomation();
        std::optional<UINT> answer = automation ? automation->AnswerPopupMenu(request) : std::nullopt;
        // No answer is reported, while an answer of 0 is accepted as closing the menu without a
        // choice.
        if (!answer) {
            ReportUnansweredModal("popup menu", request.items.empty() ? "" : request.items.front().text.c_str());
        } else if (*answer && !IsChoosableMenuCommand(menu, *answer)) {
            fprintf(stderr, "kestrin: popup menu has no item %u that can be chosen\n", *answer);
        } else {
            chosen = *answer;
        }
    } else {
        MenuTracker tracker(menu, flags, owner, systemMenu);
        chosen = tracker.Run(POINT{x, y});
    }
    // The caller gets the id itself and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    // The owner may have gone while the menu was open. Posting lets this call return before the
    // command runs.
    if (chosen && owner && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}
