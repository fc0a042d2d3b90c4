/*
 * Keeps the process's menus in one table, keyed by handles that are plain numbers and not
 * pointers, so a stale handle is simply not found. The public functions take the table's mutex and
 * then work through helpers that expect it to be held. Items are addressed by position or by
 * command id through Locate, which also tells which submenu holds the item. CMenu owns one handle
 * and forwards to these functions, while FromHandle keeps a separate set of wrappers for each
 * thread.
 */
#include "ui/Menu.h"

#include "ui/MenuData.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct MenuRecord {
    std::vector<MenuItemData> items;
};

struct MenuTable {
    std::mutex mutex;
    std::map<HMENU, std::unique_ptr<MenuRecord>> menus;
    // Only counts up, so the handle of a destroyed menu does not come to mean a newer one.
    uintptr_t next = 0x1000;
};

MenuTable& Table()
{
    static auto* table = new MenuTable;  // lives to the end of the process
    return *table;
}

using Lock = std::lock_guard<std::mutex>;

// The caller holds the mutex, and may use the record only for as long as it does.
MenuRecord* Find(HMENU menu)
{
    auto it = Table().menus.find(menu);
    return it == Table().menus.end() ? nullptr : it->second.get();
}

HMENU Make()
{
    Lock lock(Table().mutex);
    HMENU menu = reinterpret_cast<HMENU>(Table().next++);
    Table().menus[menu] = std::make_unique<MenuRecord>();
    return menu;
}

// The index of an item by position or by command id (searched in submenus too); the record
// that holds it goes to *owner.
int Locate(MenuRecord* record, UINT item, UINT flags, MenuRecord** owner)
{
    // A dead handle ends here, so callers can pass the result of Find unchecked.
    if (!record)
        return -1;
    // A position counts in this menu alone and does not reach into submenus.
    if (flags & MF_BYPOSITION) {
        *owner = record;
        return item < record->items.size() ? int(item) : -1;
    }
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        const MenuItemData& entry = record->items[i];
        // An item that opens a submenu has no command id of its own, so the search goes inside it.
        // The first match in depth-first order wins.
        if (entry.submenu) {
            const int inner = Locate(Find(entry.submenu), item, flags, owner);
            if (inner >= 0)
                return inner;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
            *owner = record;
            return int(i);
        }
    }
    return -1;
}

MenuItemData MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    MenuItemData item;
    // MF_BYPOSITION says how an item was looked up and is no state of the item, so it is not
    // stored.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    else if (!(flags & MF_SEPARATOR))
        item.id = UINT(idOrSubmenu);
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

// Runs with the mutex held. It calls itself and not DestroyMenu, which would lock the same
// non-recursive mutex again.
void DestroyLocked(HMENU menu)
{
    auto it = Table().menus.find(menu);
    if (it == Table().menus.end())
        return;
    // The record leaves the table before its submenus are destroyed, so a menu reached a second
    // time is no longer found and the recursion ends.
    std::unique_ptr<MenuRecord> record = std::move(it->second);
    Table().menus.erase(it);
    for (const MenuItemData& item : record->items) {
        if (item.submenu)
            DestroyLocked(item.submenu);
    }
}

}  // namespace

std::optional<std::vector<MenuItemData>> MenuItems(HMENU menu)
{
    Lock lock(Table().mutex);
    // Handing out a copy lets the caller walk the items, and send messages meanwhile, without
    // holding the mutex.
    if (MenuRecord* record = Find(menu))
        return record->items;
    return std::nullopt;
}

HMENU CreateMenu()
{
    return Make();
}

HMENU CreatePopupMenu()
{
    return Make();
}

BOOL DestroyMenu(HMENU menu)
{
    Lock lock(Table().mutex);
    if (!Find(menu))
        return FALSE;
    DestroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    Lock lock(Table().mutex);
    return Find(menu) != nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    Lock lock(Table().mutex);
    MenuRecord* record = Find(menu);
    // A popup item must name a live menu; otherwise nothing is added.
    if (!record || ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubmenu))))
        return FALSE;
    record->items.push_back(MakeItem(flags, idOrSubmenu, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    Lock lock(Table().mutex);
    MenuRecord* record = Find(menu);
    if (!record || ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubmenu))))
        return FALSE;
    MenuRecord* owner = record;
    // Unless a valid position is given, the item goes to the end: position 9 in a menu of 3 items
    // inserts at 3.
    int at = int(record->items.size());
    if (flags & MF_BYPOSITION) {
        if (position < record->items.size())
            at = int(position);
    } else {
        // By command, the new item goes in front of the one found, in whichever submenu that is.
        // An unknown id fails instead of appending.
        const int found = Locate(record, position, flags, &owner);
        if (found < 0)
            return FALSE;
        at = found;
    }
    owner->items.insert(owner->items.begin() + at, MakeItem(flags, idOrSubmenu, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), position, flags, &owner);
    if (at < 0)
        return FALSE;
    MenuItemData& item = owner->items[std::size_t(at)];
    // The old submenu is destroyed unless the new item keeps the same handle.
    if (item.submenu && item.submenu != reinterpret_cast<HMENU>(idOrSubmenu))
        DestroyLocked(item.submenu);
    // The item is replaced whole, so a check mark or a grayed state survives only if flags carries
    // it again.
    item = MakeItem(flags, idOrSubmenu, text);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), position, flags, &owner);
    if (at < 0)
        return FALSE;
    owner->items.erase(owner->items.begin() + at);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), position, flags, &owner);
    if (at < 0)
        return FALSE;
    // The handle is copied first, because erasing the item takes its data away.
    const HMENU submenu = owner->items[std::size_t(at)].submenu;
    owner->items.erase(owner->items.begin() + at);
    if (submenu)
        DestroyLocked(submenu);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), item, flags, &owner);
    if (at < 0)
        return DWORD(-1);
    MenuItemData& entry = owner->items[std::size_t(at)];
    const DWORD previous = entry.flags & MF_CHECKED;
    // Only the check bit changes: unchecking an item with flags 0x0009 leaves 0x0001 and returns
    // 0x0008.
    entry.flags = (entry.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), item, flags, &owner);
    if (at < 0)
        return -1;
    MenuItemData& entry = owner->items[std::size_t(at)];
    const UINT previous = entry.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so MF_ENABLED, which is zero, clears them both.
    entry.flags = (entry.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

int GetMenuItemCount(HMENU menu)
{
    Lock lock(Table().mutex);
    MenuRecord* record = Find(menu);
    return record ? int(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Lock lock(Table().mutex);
    MenuRecord* record = Find(menu);
    if (!record || position < 0 || position >= int(record->items.size()))
        return UINT(-1);
    const MenuItemData& item = record->items[std::size_t(position)];
    return item.submenu ? UINT(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Lock lock(Table().mutex);
    MenuRecord* record = Find(menu);
    if (!record || position < 0 || position >= int(record->items.size()))
        return nullptr;
    return record->items[std::size_t(position)].submenu;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), item, flags, &owner);
    if (at < 0)
        return UINT(-1);
    const MenuItemData& entry = owner->items[std::size_t(at)];
    UINT state = entry.flags & ~MF_POPUP;
    if (entry.submenu) {
        // A submenu's state carries its item count in the high byte.
        MenuRecord* sub = Find(entry.submenu);
        // A submenu of 3 items with no other flags gives 0x0310. The cap of 255 keeps the count
        // within its byte.
        state |= MF_POPUP | (UINT(sub ? std::min<std::size_t>(sub->items.size(), 255) : 0) << 8);
    }
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags)
{
    Lock lock(Table().mutex);
    MenuRecord* owner = nullptr;
    const int at = Locate(Find(menu), item, flags, &owner);
    if (at < 0) {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    const CString& text = owner->items[std::size_t(at)].text;
    // Without a buffer this is a size query: the full length, not counting the terminator.
    if (!buffer || maxCount <= 0)
        return text.GetLength();
    // One place is kept for the terminator: a buffer of 5 takes 4 characters and the call returns
    // 4.
    const int n = std::min(text.GetLength(), maxCount - 1);
    std::memcpy(buffer, text.c_str(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

namespace {

// Wrappers handed out by FromHandle; they never own their menu.
thread_local std::map<HMENU, std::unique_ptr<CMenu>> t_wrappers;

}  // namespace

CMenu::~CMenu()
{
    // Call Detach first if the menu has to outlive this object.
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    // Each call first drops this thread's wrappers of dead menus, so a pointer from an earlier
    // call must not be used after its menu is gone.
    for (auto it = t_wrappers.begin(); it != t_wrappers.end();) {
        if (!::IsMenu(it->first)) {
            // With its handle cleared, the wrapper's destructor returns at once and does not
            // search t_wrappers while an entry is being erased.
            it->second->m_hMenu = nullptr;
            it = t_wrappers.erase(it);
        } else {
            ++it;
        }
    }
    if (!::IsMenu(menu))
        return nullptr;
    std::unique_ptr<CMenu>& slot = t_wrappers[menu];
    // Repeated calls for one live menu on one thread give the same wrapper.
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

BOOL CMenu::CreateMenu()
{
    // Taking a new menu over a held one would lose the only handle to it.
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreateMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // A temporary wrapper of the same menu must not keep the handle.
    auto it = t_wrappers.find(m_hMenu);
    // When this object is itself the wrapper it stays in the map, and a later FromHandle sweeps it
    // out.
    if (it != t_wrappers.end() && it->second.get() != this) {
        it->second->m_hMenu = nullptr;
        t_wrappers.erase(it);
    }
    const BOOL done = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return done;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !::IsMenu(menu))
        return FALSE;
    // From here on this object owns the menu and will destroy it.
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // Ownership passes to the caller, and the destructor then has nothing to destroy.
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call measures and the second copies, with one more place for the terminator. A
    // missing item gives 0 and an empty text.
    const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    char* buffer = text.GetBuffer(length);
    ::GetMenuString(m_hMenu, item, buffer, length + 1, flags);
    text.ReleaseBuffer(length);
    return length;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
