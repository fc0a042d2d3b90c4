// The behaviour of list-box windows: items, single selection by mouse, keys and typed
// prefixes, scrolling, tab stops and owner drawing.
#pragma once

#include "ui/Control.h"
#include "ui/FlatScrollBar.h"
#include "ui/ListItems.h"

#include <string>
#include <vector>

class ListBoxControl : public Control {
public:
    const char* ClassName() const override { return "ListBox"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const ListItems& Items() const { return m_items; }
    // Tab stops in pixels.
    const std::vector<int>& TabStops() const { return m_tabStops; }

private:
    // What the style says, for a caller that has looked it up once for many uses.
    static bool OwnerDraw(DWORD style);
    static bool Variable(DWORD style);
    static bool HasStrings(DWORD style);
    bool OwnerDraw() const { return OwnerDraw(Style()); }
    bool Variable() const { return Variable(Style()); }
    bool HasStrings() const { return HasStrings(Style()); }
    int DefaultHeight() const;
    // The items' heights for one pass over many of them: the style and the font are looked up
    // once, not once an item.
    struct Heights {
        const ListItems& items;
        bool variable;
        int fallback;
        int operator()(int index) const;
    };
    Heights ItemHeights(DWORD style) const;
    Heights ItemHeights() const { return ItemHeights(Style()); }
    int HeightOf(int index) const { return ItemHeights()(index); }
    RECT ItemArea() const;
    // The client area less the edge and the scroll bar.
    RECT ItemArea(const RECT& client, int inset) const;
    RECT ItemRect(int index) const;
    int ItemAt(POINT client, bool* outside = nullptr) const;
    int VisibleCount() const { return VisibleCount(ItemArea(), ItemHeights()); }
    int VisibleCount(const RECT& area, const Heights& height) const;
    int LastTop() const { return LastTop(ItemArea(), ItemHeights()); }
    int LastTop(const RECT& area, const Heights& height) const;
    void UpdateScrollBar();
    void SetTop(int top);
    void EnsureVisible(int index);

    int Add(const char* text, uintptr_t data, int index, bool sorted);
    void Delete(int index);
    void Reset();
    void Measure(int index);
    // Selection from the user: LBN_SELCHANGE follows when it changed and the list notifies.
    void UserSelect(int index);
    void SetCurSel(int index);
    void KeyDown(UINT key);
    void Char(UINT ch);
    void SetTabStops(int count, const int* stops);
    void OnVScroll(UINT code, int position);
    void Paint();
    void DrawItemText(CDC& dc, const std::string& text, const RECT& r);

    ListItems m_items;
    // Every item went in by the sorted rule (a sorted list's InsertString places as told).
    bool m_inOrder = true;
    int m_sel = -1;
    int m_caret = 0;
    int m_top = 0;
    int m_itemHeight = 0;  // fixed-height lists: the measured or set height
    bool m_dragging = false;
    std::vector<int> m_tabStops;
    std::string m_typed;  // prefix typed in quick succession
    DWORD m_typedAt = 0;
    FlatScrollBar m_vbar;
};
