/*
 * Draws a list whose content lives in m_items, while the list box itself holds an empty string for
 * each item. Row i of the box belongs to m_items[i], so the two must grow and be emptied together.
 * MeasureItem creates the font and finds the text height on its first call, and DrawItem lays out
 * the rows from that height.
 */
#include "windows/IconList.h"

#include "core/ReportBug.h"
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "ui/ClientDC.h"

void CIconList::SetOption(int layout)
{
    m_layout = layout;
    // Row heights do not depend on the layout, so a repaint is enough. DrawItem fills the
    // background of its row, which makes erasing unnecessary.
    Invalidate(FALSE);
}

void CIconList::AddItem(const RawBitmap* image, const CString& title, const CString& description)
{
    // A wrong size is reported, but the item is still added.
    if (image && image->GetWidth() != 48)
        ReportBug("IconList", 206);
    if (image && image->GetHeight() != 48)
        ReportBug("IconList", 207);
    // The item goes in before its row, because AddString can make the list box ask for the row's
    // height, and MeasureItem then looks the item up.
    m_items.push_back(Item{image ? std::optional<RawBitmap>(*image) : std::nullopt, title, description});
    AddString("");
}

void CIconList::RemoveAll()
{
    m_items.clear();
    SendMessage(LB_RESETCONTENT);
}

void CIconList::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (m_textHeight == 0) {
        // The raster font's smallest real size is 8 points.
        m_font.CreatePointFont(80, "MS Sans Serif");
        CClientDC dc(nullptr);
        CFont* old = dc.SelectObject(&m_font);
        m_textHeight = dc.GetTextExtent("AJKLpywm", 8).cy;
        dc.SelectObject(old);
    }
    RECT client{};
    GetClientRect(&client);
    item->itemWidth = UINT(client.right - client.left);
    const std::size_t index = item->itemID;
    const bool hasImage = index < m_items.size() && m_items[index].image.has_value();
    // With a text height of 13, a row with a picture is 67 high: 2 + 13 down to the frame, 50 for
    // the frame and 2 below it. Without one it is 30.
    item->itemHeight = UINT(hasImage ? m_textHeight + 54 : 2 * m_textHeight + 4);
}

void CIconList::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const std::size_t index = item->itemID;
    // An empty list box can ask for item -1, which as an unsigned number is past the end and is
    // dropped here.
    if (!dc || index >= m_items.size())
        return;
    const RECT& r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const int saved = dc->SaveDC();
    if (m_font.m_hObject)
        dc->SelectObject(&m_font);
    dc->FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    const Item& entry = m_items[index];
    const std::optional<RawBitmap>& image = entry.image;
    // The 50 pixel border leaves exactly 48 by 48 inside. It must be called with a picture
    // present, and the old pen goes back before the local one is destroyed.
    auto frame = [&](int left, int top) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(left, top, left + 50, top + 50);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        image->Draw(dc, left + 1, top + 1);
    };
    if (m_layout == 0) {
        if (image)
            frame((r.left + r.right) / 2 - 25, r.top + 1);
        RECT title{r.left, r.top + 52, r.right, r.bottom};
        if (!image)
            title.top = r.top + 1;
        dc->DrawText(entry.title, &title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        const int frameTop = r.top + 2 + m_textHeight;
        if (image)
            frame(r.left + 5, frameTop);
        RECT title{r.left, r.top + 1, r.right, r.top + 1 + m_textHeight};
        dc->DrawText(entry.title, &title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The frame ends at 5 + 50 = 55, so text at 60 leaves a gap of 5.
        RECT description{r.left + (image ? 60 : 2), frameTop, r.right - 2, r.bottom - 2};
        dc->DrawText(entry.description, &description, DT_WORDBREAK | DT_NOPREFIX);
    }
    dc->RestoreDC(saved);
}
