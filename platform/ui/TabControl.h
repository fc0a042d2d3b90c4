// The behaviour of tab-control windows.
#pragma once

#include "ui/Control.h"

#include <string>
#include <vector>

class TabControl : public Control {
public:
    const char* ClassName() const override { return "SysTabControl32"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The height of the row of tabs.
    int RowHeight() const;

private:
    struct Tab {
        std::string text;
        LPARAM data = 0;
        int image = -1;
    };
    RECT TabRect(int index) const;
    int TabAt(POINT client) const;
    // A choice by the user, which the parent may refuse.
    void UserSelect(int index);
    void Paint();

    std::vector<Tab> m_tabs;
    int m_sel = -1;
    int m_focus = 0;
};
