// The behaviour of combo-box windows: a field (an edit, or the chosen item) with a button that
// drops the list (ComboDropList) below it.
#pragma once

#include "ui/Control.h"
#include "ui/ListItems.h"

class ComboDropList;

class ComboBoxControl : public Control {
public:
    const char* ClassName() const override { return "ComboBox"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const ListItems& Items() const { return m_items; }
    int Selection() const { return m_sel; }
    bool Dropped() { return Drop() != nullptr; }
    int ItemHeight(int index) const;
    bool OwnerDraw() const;
    bool HasStrings() const;
    HWND EditWindow() const { return m_edit; }

    // From the dropped list: the user chose (ok) or left it.
    void CloseUp(bool ok);
    // Keys from the combo's edit: TRUE when the combo used the key.
    bool EditKey(UINT message, UINT key);
    // The owner's drawing of an item in dc (the field, or a line of the dropped list).
    void DrawItem(CDC& dc, int index, const RECT& r, UINT state);

private:
    bool Editable() const;
    ComboDropList* Drop();
    RECT ButtonRect() const;
    RECT FieldRect() const;
    void DropDown();
    void Toggle();
    void SetSel(int index, bool updateEdit);
    void UserSelect(int index);
    void SetEditText(const std::string& text);
    void Measure(int index);
    int Add(const char* text, int index, bool sorted);
    void KeyDown(UINT key);
    void Char(UINT ch);
    void Paint();

    ListItems m_items;
    int m_sel = -1;
    int m_fieldHeight = 0;
    int m_dropHeight = 0;
    int m_itemHeight = 0;
    int m_fieldItemHeight = 0;
    HWND m_edit = nullptr;
    bool m_settingText = false;
    ComboDropList* m_drop = nullptr;
    HWND m_dropWindow = nullptr;
};
