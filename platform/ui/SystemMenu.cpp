/*
 * Keeps one system menu per window, built when first asked for and held in a map that g_mutex
 * guards. GetSystemMenu drops the menus of dead windows before it looks up its own, so the map
 * needs no word when a window is destroyed. TrackSystemMenu shows the menu and posts the choice
 * back as WM_SYSCOMMAND. Greying items by the window's state is a step of its own,
 * UpdateSystemMenuStates.
 */
#include "ui/SystemMenu.h"

#include "ui/MenuTracker.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;
std::map<HWND, HMENU>& Menus()
{
    // Allocated once and not freed, so the map still stands while other statics are destroyed at
    // exit.
    static auto* menus = new std::map<HWND, HMENU>;
    return *menus;
}

HMENU Build(HWND hwnd)
{
    const DWORD style = DWORD(GetWindowStyle(hwnd));
    const bool mdiChild = (GetWindowExStyle(hwnd) & WS_EX_MDICHILD) != 0;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, mdiChild ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (mdiChild) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    (void)style;
    return menu;
}

}  // namespace

// A maximised window, for example, gets Restore, but not Move, Size or Maximize; Minimize then
// depends on WS_MINIMIZEBOX alone.
void UpdateSystemMenuStates(HWND hwnd, HMENU menu)
{
    const DWORD style = DWORD(GetWindowStyle(hwnd));
    const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
    auto enable = [&](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(SC_RESTORE, minimized || maximized);
    enable(SC_MOVE, !maximized);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd) || !(GetWindowStyle(hwnd) & WS_SYSMENU))
        return nullptr;
    std::lock_guard lock(g_mutex);
    // Menus of windows that have gone are let go on the way.
    for (auto it = Menus().begin(); it != Menus().end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            it = Menus().erase(it);
        } else {
            ++it;
        }
    }
    auto it = Menus().find(hwnd);
    // Reverting only forgets the stored menu and returns null; the next call without revert builds
    // a fresh one.
    if (revert) {
        if (it != Menus().end()) {
            DestroyMenu(it->second);
            Menus().erase(it);
        }
        return nullptr;
    }
    // The program may have destroyed the menu it was given; a handle that is no longer a menu is
    // replaced below.
    if (it != Menus().end() && IsMenu(it->second))
        return it->second;
    HMENU menu = Build(hwnd);
    Menus()[hwnd] = menu;
    return menu;
}

bool IsSystemMenuOf(HMENU menu, HWND hwnd)
{
    std::lock_guard lock(g_mutex);
    auto it = Menus().find(hwnd);
    return it != Menus().end() && it->second == menu;
}

void TrackSystemMenu(HWND hwnd, POINT screen)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON, screen.x, screen.y, 0, hwnd, nullptr));
    // The window may have been destroyed while the menu was open, so it is checked again; zero
    // means nothing was chosen.
    if (chosen && IsWindow(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
}
