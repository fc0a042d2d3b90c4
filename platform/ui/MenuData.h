// What a menu handle stands for: its items. Internal to the menu functions.
#pragma once

#include "base/String.h"
#include "ui/Menu.h"

#include <optional>
#include <vector>

struct MenuItemData {
    UINT flags = 0;  // MF_ flags of the item, MF_BYPOSITION left out
    UINT id = 0;
    CString text;
    HMENU submenu = nullptr;
};

// A copy of the menu's items; nothing for a handle that is not a live menu.
std::optional<std::vector<MenuItemData>> MenuItems(HMENU menu);
