/*
 * Holds the tabs of a tab window, answers the TCM_ messages and draws the row with the page below
 * it. Tab positions are not stored: TabRect works them out from the labels each time, and hit
 * testing, TCM_GETITEMRECT and painting all use it, so they agree. Clicks, arrow keys and
 * TCM_SETCURFOCUS go through UserSelect, which asks the parent first; TCM_SETCURSEL, inserting and
 * deleting change m_sel without a notification. m_sel is -1 when there are no tabs.
 */
#include "ui/TabControl.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/Keyboard.h"
#include "ui/TabCtrl.h"
#include "ui/TextMeasure.h"

#include <algorithm>
#include <cstring>

int TabControl::RowHeight() const
{
    return TextMeasure::For(Font()).height + 8;
}

// Adds up the widths of the tabs before this one, starting at x = 2, each label having 16 pixels
// of padding. Labels 20 and 30 wide give 2 to 38 and 38 to 84. The index must be valid: it is not
// checked here.
RECT TabControl::TabRect(int index) const
{
    const TextMeasure& m = TextMeasure::For(Font());
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += m.Width(m_tabs[std::size_t(i)].text.c_str(), int(m_tabs[std::size_t(i)].text.size())) + 16;
    const std::string& text = m_tabs[std::size_t(index)].text;
    const int w = m.Width(text.c_str(), int(text.size())) + 16;
    return RECT{x, 0, x + w, RowHeight()};
}

// Returns -1 for a point outside the row, which includes the whole page area.
int TabControl::TabAt(POINT p) const
{
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        const RECT r = TabRect(i);
        if (CRect(r).PtInRect(p))
            return i;
    }
    return -1;
}

void TabControl::UserSelect(int index)
{
    if (index < 0 || index >= int(m_tabs.size()) || index == m_sel)
        return;
    // Kept in a local because the parent may destroy the window while it handles the notification;
    // after that no member may be touched.
    const HWND self = Handle();
    NMHDR changing{nullptr, 0, TCN_SELCHANGING};
    // A non-zero answer refuses the change, and nothing has been altered yet at this point.
    if (NotifyParent(changing) || !IsWindow(self))
        return;
    m_sel = index;
    m_focus = index;
    Redraw();
    NMHDR changed{nullptr, 0, TCN_SELCHANGE};
    // Sent last, when m_sel already holds the new tab, so a parent that asks for the selection
    // gets the new one. Nothing may follow that relies on the window still existing.
    NotifyParent(changed);
}

LRESULT TabControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    // The fields an item names, as inserting and setting take them.
    auto apply = [](Tab& tab, const TCITEM& item) {
        // A null text leaves the label as it is, even when the mask names it.
        if ((item.mask & TCIF_TEXT) && item.pszText)
            tab.text = item.pszText;
        if (item.mask & TCIF_PARAM)
            tab.data = item.lParam;
        if (item.mask & TCIF_IMAGE)
            tab.image = item.iImage;
    };
    switch (message) {
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
        // would not see them.
        return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT:
        return LRESULT(m_tabs.size());
    case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item)
            return -1;
        Tab tab;
        apply(tab, *item);
        // An index out of range is not refused: -1 inserts at the front, a large one appends.
        const int index = std::clamp(int(wParam), 0, int(m_tabs.size()));
        m_tabs.insert(m_tabs.begin() + index, tab);
        // The first tab becomes the chosen one. Later, a tab inserted at or before the chosen one
        // pushes it along, so the same tab stays chosen: with m_sel 1, inserting at 0 makes it 2.
        if (m_sel < 0)
            m_sel = 0;
        else if (m_sel >= index && m_tabs.size() > 1)
            ++m_sel;
        Redraw();
        return index;
    }
    case TCM_GETITEM:
    case TCM_SETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        const int index = int(wParam);
        if (!item || index < 0 || index >= int(m_tabs.size()))
            return FALSE;
        Tab& tab = m_tabs[std::size_t(index)];
        if (message == TCM_SETITEM) {
            apply(tab, *item);
            Redraw();
            return TRUE;
        }
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            // One byte is held back for the terminator: with cchTextMax 5, "Settings" comes back
            // as "Sett".
            const std::size_t n = std::min<std::size_t>(tab.text.size(), std::size_t(item->cchTextMax - 1));
            std::memcpy(item->pszText, tab.text.data(), n);
            item->pszText[n] = '\0';
        }
        if (item->mask & TCIF_PARAM)
            item->lParam = tab.data;
        if (item->mask & TCIF_IMAGE)
            item->iImage = tab.image;
        return TRUE;
    }
    case TCM_DELETEITEM: {
        const int index = int(wParam);
        if (index < 0 || index >= int(m_tabs.size()))
            return FALSE;
        m_tabs.erase(m_tabs.begin() + index);
        // When the chosen tab goes, the one that moves into its place is chosen, or the new last
        // one if it stood at the end: of three tabs, deleting chosen tab 2 leaves 1. Deleting an
        // earlier tab moves m_sel down by one, so the same tab stays chosen.
        if (m_sel == index)
            m_sel = m_tabs.empty() ? -1 : std::min(index, int(m_tabs.size()) - 1);
        else if (m_sel > index)
            --m_sel;
        m_focus = std::max(0, m_sel);
        Redraw();
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_sel = -1;
        m_focus = 0;
        Redraw();
        return TRUE;
    case TCM_GETITEMRECT:
        if (int(wParam) < 0 || int(wParam) >= int(m_tabs.size()) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(int(wParam));
        return TRUE;
    case TCM_GETCURSEL:
        return m_sel;
    case TCM_SETCURSEL: {
        // The answer is the previous choice, which is itself -1 when there was none.
        const int old = m_sel;
        if (int(wParam) < 0 || int(wParam) >= int(m_tabs.size()))
            return -1;
        m_sel = int(wParam);
        m_focus = m_sel;
        Redraw();
        return old;
    }
    case TCM_GETCURFOCUS:
        return m_focus;
    case TCM_SETCURFOCUS:
        // Takes the user's path, so unlike TCM_SETCURSEL it notifies the parent and may be
        // refused.
        UserSelect(int(wParam));
        return 0;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const int at = TabAt(info->pt);
        info->flags = at < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return at;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // The display area lies below the row of tabs, inside the page's raised edge.
        const int edge = 2;
        // The two directions undo each other. With a row 21 high, the window rectangle 0,0,200,100
        // has the display area 2,22,198,98, and the larger form of that is 0,0,200,100 again.
        if (wParam)
            *r = RECT{r->left - edge, r->top - RowHeight() - 1, r->right + edge, r->bottom + edge};
        else
            *r = RECT{r->left + edge, r->top + RowHeight() + 1, r->right - edge, r->bottom - edge};
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The halves of lParam are signed; through short, a point left of or above the client area
        // stays negative.
        const int at = TabAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        if (at >= 0) {
            if (Style() & WS_TABSTOP)
                SetFocus(self);
            // Moving the focus runs other handlers, which may have destroyed this window.
            if (IsWindow(self))
                UserSelect(at);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Steps from the chosen tab and stops at either end; there is no wrapping round.
        if (wParam == VK_LEFT && m_sel > 0)
            UserSelect(m_sel - 1);
        else if (wParam == VK_RIGHT && m_sel + 1 < int(m_tabs.size()))
            UserSelect(m_sel + 1);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void TabControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        dc.FillSolidRect(&client, Look::kFace);
        const int row = RowHeight();
        // The page starts one pixel above the bottom of the row, so the tabs overlap its edge.
        const RECT page{client.left, client.top + row - 1, client.right, client.bottom};
        Look::DrawEdge(dc, page, Look::Edge::Button);
        // The chosen tab stands two pixels taller and wider than the others and opens into
        // the page, so it is drawn last.
        auto drawTab = [&](int i) {
            const RECT r = TabRect(i);
            const bool selected = i == m_sel;
            // For a row of 21 and a client top of 0, the page begins at 20: a plain tab covers 2
            // to 20, the chosen one 0 to 22, which wipes out the page's upper edge beneath it. The
            // first tab starting at x = 2 leaves room for the two extra pixels on the left.
            const RECT t = selected ? RECT{r.left - 2, r.top, r.right + 2, page.top + 2} : RECT{r.left, r.top + 2, r.right, page.top};
            dc.FillSolidRect(&t, Look::kFace);
            const int height = t.bottom - t.top;
            dc.FillSolidRect(t.left, t.top + 2, 1, height - 2, Look::kHighlight);
            dc.SetPixelV(t.left + 1, t.top + 1, Look::kHighlight);
            dc.FillSolidRect(t.left + 2, t.top, t.right - t.left - 4, 1, Look::kHighlight);
            dc.SetPixelV(t.right - 2, t.top + 1, Look::kDarkShadow);
            dc.FillSolidRect(t.right - 1, t.top + 2, 1, height - 2, Look::kDarkShadow);
            dc.FillSolidRect(t.right - 2, t.top + 2, 1, height - 2, Look::kShadow);
            // Uses the width from TabRect, not the widened one, so a label does not move sideways
            // when its tab is chosen.
            const RECT text{r.left, t.top, r.right, t.top + row - 2};
            const std::string& label = m_tabs[std::size_t(i)].text;
            const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
            if (enabled) {
                dc.SetTextColor(Look::kText);
                RECT at = text;
                dc.DrawText(label.c_str(), int(label.size()), &at, format);
            } else {
                Look::DisabledText(dc, label.c_str(), int(label.size()), text, format);
            }
            if (selected && HasFocus())
                Look::FocusRect(dc, RECT{r.left + 3, t.top + 3, r.right - 3, t.top + row - 4});
        };
        for (int i = 0; i < int(m_tabs.size()); ++i)
            if (i != m_sel)
                drawTab(i);
        if (m_sel >= 0 && m_sel < int(m_tabs.size()))
            drawTab(m_sel);
    });
}
