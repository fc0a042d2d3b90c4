// UserMenu: one of the user's four right-button popup menus. Each item runs a
// script function, or a command line beginning with "/", on the nick and
// channel the menu was opened on. The menus live in the registry section of
// their name, are owned by the user preferences, are edited in the menus page
// of the scripting window and take extra items from script modules.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CListBox;
class CMenu;
class CUserPrefs;

class UserMenu {
public:
    // The menus' numbers, as script modules name them; CUserPrefs::GetUserMenu
    // takes them.
    enum Number { Background = 0, Channel = 1, User = 2, Both = 3 };
    // Each menu owns this many command ids from its first id on; items past
    // them are kept and saved but never shown, so that no id reaches into the
    // next menu's block.
    static constexpr int IdBlock = 100;

    // Loads the section.
    UserMenu(const CString& section, int firstId);
    ~UserMenu();
    UserMenu(const UserMenu&) = delete;
    UserMenu& operator=(const UserMenu&) = delete;

    void Save() const;

    // Builds the popup (this menu's items, then the included menus' items),
    // records nick and channel as the targets and tracks it at the screen
    // point; the choice reaches the main window as a command.
    void Show(int x, int y, const CString& nick, const CString& channel);
    // Runs the item of that command id, after the confirmation it asks for.
    // FALSE when nothing ran: an id without a shown item, or the user said
    // no.
    BOOL OnCommand(int id);

    const CString& GetSection() const { return m_section; }
    int GetFirstId() const { return m_firstId; }
    int GetCount() const { return int(m_items.size()); }
    // The popup of the last Show, or null.
    CMenu* GetPopup() const { return m_popup.get(); }

    // The menus page's editing: each acts on the list box's selection and
    // keeps the list and the items in step.
    void FillListBox(CListBox& list) const;
    void InsertItem(CListBox& list);
    void RemoveItem(CListBox& list);
    void MoveItem(CListBox& list, int delta);
    void RefreshItem(CListBox& list) const;

    // An index outside the items is a bug report and gives a spare field.
    CString& Name(int index);
    CString& Function(int index);
    int& Confirm(int index);
    // An owner still 0 becomes the "User" module's id first.
    int& Owner(int index);

    // Include flags: background, channel, user.
    void GetInclusions(int& background, int& channel, int& user) const;
    void SetInclusions(int background, int channel, int user);

    // For script modules: an empty item owned by the "User" module, at the
    // end; its index is GetCount() - 1.
    void AppendItem();
    void RemoveModuleItems(int moduleId);

private:
    struct Item {
        CString name;
        CString function;
        int confirm = 0;
        int owner = 0;
    };

    void Load();
    // This menu's items into the popup, with their own ids.
    void AppendItems(CMenu& popup) const;
    void InsertAt(int index, Item item);
    void EraseAt(int index);
    bool Valid(int index) const;
    // The owner the item stands for: 0 stored means the "User" module.
    int EffectiveOwner(int index) const;

    CString m_section;
    int m_firstId;
    int m_includeBackground = 0;
    int m_includeChannel = 0;
    int m_includeUser = 0;
    std::vector<Item> m_items;
    std::unique_ptr<CMenu> m_popup;
    // Handed out for bad indices, so that a caller's write goes nowhere.
    CString m_spareText;
    int m_spareNumber = 0;
};

// The nick and channel of the menu shown last (either may be empty).
extern CString g_menuTargetNick;
extern CString g_menuTargetChannel;

// The menu that owns a command id: the main frame hands every id of the four
// blocks (0x5000 to 0x518F) to its menu's OnCommand. Null outside them or
// without preferences.
UserMenu* UserMenuForCommand(CUserPrefs* prefs, int id);
