// CNotifyList: the notify window's list of the people on the notify list who are online, one
// nick per item, owner-drawn in Arial. A right click selects the nick under the pointer and
// opens the user menu for it; a double click runs the user's double-click command on it.
#pragma once

#include "ui/ListBox.h"
#include "windows/GlyphFont.h"

class CNotifyList : public CListBox {
public:
    CNotifyList();

    // A child filling rect of the parent.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // The height of every item: the font's line height.
    int GetLineHeight() const { return m_font.GetHeight(); }

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnRButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    GlyphFont m_font;
};
