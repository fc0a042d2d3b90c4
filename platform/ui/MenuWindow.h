// MenuWindow: one open level of a tracked popup menu, a top-level popup that draws the menu's
// items and the highlighted one. The tracker (MenuTracker) owns it and decides what happens.
#pragma once

#include "ui/MenuData.h"
#include "ui/Wnd.h"

#include <vector>

class CDC;

class MenuTracker;

class MenuWindow : public CWnd {
public:
    // Opens at a screen point (its top-left corner), moved to stay on the screen.
    static MenuWindow* Open(MenuTracker* tracker, HMENU menu, POINT at, HWND owner);
    // The size the menu's items take.
    static SIZE Measure(const std::vector<MenuItemData>& items);

    HMENU Menu() const { return m_menu; }
    const std::vector<MenuItemData>& Items() const { return m_items; }
    int Highlight() const { return m_highlight; }
    void SetHighlight(int index);
    // The item at a screen point: its index, -1 over the border or off the menu.
    int ItemAt(POINT screen) const;
    bool Contains(POINT screen) const;
    // The item's rectangle on the screen.
    RECT ItemScreenRect(int index) const;
    void Close();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    MenuWindow() = default;
    RECT ItemRect(int index) const;
    void Paint();
    void PaintItem(CDC& dc, int index);

    MenuTracker* m_tracker = nullptr;
    HMENU m_menu = nullptr;
    std::vector<MenuItemData> m_items;
    int m_highlight = -1;
    bool m_closing = false;
};
