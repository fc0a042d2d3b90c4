// CIconList: an owner-drawn list of items with a 48 by 48 picture, a title and a description,
// shown as icons (picture over title) or in detail (picture beside title and description).
#pragma once

#include "base/String.h"
#include "gfx/Font.h"
#include "ui/ListBox.h"
#include "windows/RawBitmap.h"

#include <optional>
#include <vector>

class CIconList : public CListBox {
public:
    // 0: icon layout; 1: detail layout.
    void SetOption(int layout);
    // image: null for none; a picture must be 48 by 48.
    void AddItem(const RawBitmap* image, const CString& title, const CString& description);
    void RemoveAll();

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int TextHeight() const { return m_textHeight; }

private:
    struct Item {
        std::optional<RawBitmap> image;
        CString title;
        CString description;
    };

    int m_layout = 0;
    std::vector<Item> m_items;
    CFont m_font;
    int m_textHeight = 0;
};
