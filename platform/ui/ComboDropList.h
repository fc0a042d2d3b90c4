// ComboDropList: the list a combo box drops below itself, a top-level popup that holds the
// mouse while it is open. A press outside it closes it without a choice; releasing the button
// over an item (or Enter, through the combo) chooses that item.
#pragma once

#include "ui/FlatScrollBar.h"
#include "ui/Wnd.h"

class ComboDropList : public CWnd {
public:
    // Opens below (or, without room, above) the combo's screen rectangle.
    static ComboDropList* Open(HWND combo, int height);

    int Highlight() const { return m_highlight; }
    void SetHighlight(int index);
    void MoveHighlight(int delta);
    void Close();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    ComboDropList() = default;
    RECT ItemArea() const;
    RECT ItemRect(int index) const;
    int ItemAt(POINT client) const;
    int Count() const;
    int VisibleCount() const;
    void SetTop(int top);
    void EnsureVisible(int index);
    void UpdateBar();
    void OnScroll(UINT code, int position);
    void Paint();

    HWND m_combo = nullptr;
    int m_highlight = -1;
    int m_top = 0;
    bool m_pressInside = false;
    bool m_inBar = false;
    FlatScrollBar m_bar;
};
