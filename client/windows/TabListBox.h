// CTabListBox: a list box of tab-separated columns, each cut to its column's width with
// "..." when it is too wide. Up to 15 tab stops in dialog units.
#pragma once

#include "ui/ListBox.h"

class CTabListBox : public CListBox {
public:
    static constexpr int kMaxStops = 15;

    // More than 15 stops are reported and only the first 15 are used.
    void SetTabStops(int count, const int* stops);
    // The list box's index for the text as added.
    int AddTabbedString(const CString& text);
    // The text as it would be added.
    CString CutToColumns(const CString& text);

private:
    int m_stops[kMaxStops + 1] = {};
    int m_count = 0;
};
