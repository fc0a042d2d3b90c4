// MenuTracker: the user working a popup menu on a real display. It opens the menu's window,
// holds the mouse, takes the keys, opens submenus and ends with the command chosen (0: none).
// Its loop keeps dispatching everything else, like any nested loop.
#pragma once

#include "ui/Menu.h"

#include <vector>

class MenuWindow;

class MenuTracker {
public:
    MenuTracker(HMENU menu, UINT flags, HWND owner, bool systemMenu);
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;
    ~MenuTracker();

    UINT Run(POINT at);

    // From the first level's window, which holds the mouse: screen co-ordinates.
    void Mouse(UINT message, POINT screen);
    // The first level lost the mouse to someone else.
    void Lost();

private:
    void Key(UINT key);
    void Char(UINT ch);
    int Deepest() const { return int(m_levels.size()) - 1; }
    void OpenSubmenu(int level, int index, bool highlightFirst);
    void CloseFrom(int level);
    void Move(int level, int delta);
    // Enter on the highlighted item: a submenu opens, a command ends the menu.
    void Activate(int level, int index, bool fromKeyboard);
    void Finish(UINT id);

    HMENU m_menu;
    UINT m_flags;
    HWND m_owner;
    bool m_system;
    std::vector<MenuWindow*> m_levels;
    std::vector<HWND> m_levelWindows;
    bool m_done = false;
    UINT m_chosen = 0;
    bool m_buttonWasDown = false;
};

// The owner's WM_INITMENUPOPUP for a menu about to show.
void NotifyMenuOpening(HWND owner, HMENU menu, int index, bool systemMenu, UINT flags);
// Whether `id` names an item the user could choose in the menu or its submenus.
bool IsChoosableMenuCommand(HMENU menu, UINT id);
