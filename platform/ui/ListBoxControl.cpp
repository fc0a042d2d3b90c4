/*
 * Runs a list box by messages: Proc turns LB_ requests, keys, mouse and scroll codes into changes
 * of the items, selection, caret and top index. Adding, deleting or resizing items ends in
 * UpdateScrollBar, which fits m_top to the new contents, and a redraw. Selection from code goes
 * through SetCurSel; the user's goes through UserSelect, which adds the notification. Drawing and
 * hit testing both work out positions from m_top and the item heights. Notifications and focus
 * changes run other code that may destroy the window, so the button press path checks IsWindow
 * between steps.
 */
#include "ui/ListBoxControl.h"

#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/ControlLook.h"
#include "ui/ControlWnd.h"
#include "ui/Delivery.h"
#include "ui/DialogUnits.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"
#include "ui/TextMeasure.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest pause between two typed characters that still extends the search prefix.
constexpr DWORD kTypeAheadMs = 1000;

}  // namespace

bool ListBoxControl::OwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool ListBoxControl::Variable(DWORD style)
{
    return (style & LBS_OWNERDRAWVARIABLE) != 0;
}

// Decides which member of an item is in use: its text, or just the data value of an owner-drawn
// item. Adding, reading, searching and type-ahead all depend on it.
bool ListBoxControl::HasStrings(DWORD style)
{
    return !OwnerDraw(style) || (style & LBS_HASSTRINGS);
}

// A height of 0 means none was set or measured; the font's height plus 2 then applies, so it
// follows a change of font.
int ListBoxControl::DefaultHeight() const
{
    return m_itemHeight > 0 ? m_itemHeight : TextMeasure::For(Font()).height + 2;
}

// Takes the style and default height once, so that loops over many items need not look them up for
// each one.
ListBoxControl::Heights ListBoxControl::ItemHeights(DWORD style) const
{
    return Heights{m_items, Variable(style), DefaultHeight()};
}

// An item's own height counts in variable lists only; an invalid index or an unmeasured item gets
// the default, so callers may ask about an empty list.
int ListBoxControl::Heights::operator()(int index) const
{
    if (variable && items.Valid(index) && items.At(index).height > 0)
        return items.At(index).height;
    return fallback;
}

RECT ListBoxControl::ItemArea() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    return ItemArea(client, EdgeWidth());
}

RECT ListBoxControl::ItemArea(const RECT& client, int inset) const
{
    RECT r = Look::Inset(client, inset);
    // An empty bar rectangle means no bar is shown. UpdateScrollBar relies on this when it
    // measures the area without one.
    if (m_vbar.rect.right > m_vbar.rect.left)
        r.right = m_vbar.rect.left;
    // In a window smaller than its border and bar the area becomes empty instead of inverted.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

// Walks from the top item, whose upper edge is the top of the area. Items above it get smaller y
// values: with m_top 5, item 3 starts the heights of items 3 and 4 above the area.
RECT ListBoxControl::ItemRect(int index) const
{
    const RECT area = ItemArea();
    const Heights height = ItemHeights();
    int y = area.top;
    if (index >= m_top) {
        for (int i = m_top; i < index; ++i)
            y += height(i);
    } else {
        for (int i = index; i < m_top; ++i)
            y -= height(i);
    }
    return RECT{area.left, y, area.right, y + height(index)};
}

// Only y is looked at. A point that hits nothing still gets an index, the top item above the area
// or the last item below the list, with `outside` set. The walk does not stop at the bottom of the
// area, so a point below it can find an item still hidden there, which dragging uses to scroll.
int ListBoxControl::ItemAt(POINT p, bool* outside) const
{
    const RECT area = ItemArea();
    if (outside)
        *outside = false;
    if (m_items.Count() == 0) {
        if (outside)
            *outside = true;
        return 0;
    }
    int y = area.top;
    if (p.y < area.top) {
        if (outside)
            *outside = true;
        return m_top;
    }
    const Heights height = ItemHeights();
    for (int i = m_top; i < m_items.Count(); ++i) {
        const int h = height(i);
        if (p.y < y + h)
            return i;
        y += h;
    }
    if (outside)
        *outside = true;
    return m_items.Count() - 1;
}

// Counts the items from m_top that fit whole, but at least 1, so that page steps move and the
// bar's page is not zero. With 100 pixels, items of 16 and 50 items, top 0 gives 6 and top 47
// gives 3.
int ListBoxControl::VisibleCount(const RECT& area, const Heights& height) const
{
    // Items of one height are counted at once: a list of thousands changes item by item.
    if (!height.variable && height.fallback > 0)
        return std::max(1, std::min(m_items.Count() - m_top, (area.bottom - area.top) / height.fallback));
    int y = area.top, n = 0;
    for (int i = m_top; i < m_items.Count(); ++i) {
        y += height(i);
        if (y > area.bottom)
            break;
        ++n;
    }
    return std::max(1, n);
}

int ListBoxControl::LastTop(const RECT& area, const Heights& height) const
{
    // The smallest top that still shows the last item whole.
    int room = area.bottom - area.top;
    int top = m_items.Count();
    // Equal heights are settled by one division. With 50 items of 16 and 100 pixels, 6 fit, so top
    // becomes 44 and 4 pixels remain, too few for the loop below to take another.
    if (!height.variable && height.fallback > 0) {
        const int whole = std::min(top, room / height.fallback);
        top -= whole;
        room -= whole * height.fallback;
    }
    while (top > 0 && room - height(top - 1) >= 0) {
        room -= height(top - 1);
        --top;
    }
    // If even the last item is taller than the room, top is still the count here and is brought
    // back to the last index; an empty list gives 0.
    return std::min(top, std::max(0, m_items.Count() - 1));
}

// Call this after anything that changes the items, their heights, the font or the window size: it
// decides whether the bar shows, sets its range and pulls m_top back into range.
void ListBoxControl::UpdateScrollBar()
{
    // The window's size and style are looked up once here: a list of thousands comes here item
    // by item as it changes.
    RECT client{};
    GetClientRect(Handle(), &client);
    const int inset = EdgeWidth();
    const DWORD style = Style();
    const bool wanted = (ExStyle() & WS_EX_FLATVSCROLL) != 0;
    const Heights height = ItemHeights(style);
    // Must be cleared before ItemArea, which would otherwise leave out the width of the old bar.
    m_vbar.rect = RECT{};
    // Measured without the bar; the bar takes width only, so as many items fit beside it.
    const RECT area = ItemArea(client, inset);
    const int lastTop = LastTop(area, height);
    bool show = false;
    if (wanted) {
        // A bar is shown only when the items do not fit.
        show = (style & LBS_DISABLENOSCROLL) || lastTop > 0;
        if (show)
            m_vbar.rect = RECT{client.right - inset - FlatScrollBar::kSize, client.top + inset, client.right - inset, client.bottom - inset};
    }
    m_vbar.vertical = true;
    m_vbar.min = 0;
    m_vbar.max = std::max(0, m_items.Count() - 1);
    m_vbar.page = VisibleCount(area, height);
    // After deletions the old top may lie past the last useful one. This happens with or without a
    // bar, since keys and the wheel scroll in both cases.
    m_top = std::clamp(m_top, 0, lastTop);
    m_vbar.pos = m_top;
}

void ListBoxControl::SetTop(int top)
{
    // Callers may pass any number, such as -1 from a line up at the start or the item count for
    // the bottom.
    top = std::clamp(top, 0, LastTop());
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBar();
    Redraw();
}

// Scrolls no further than needed: an item above the view becomes the top, one below it ends up as
// the last whole item.
void ListBoxControl::EnsureVisible(int index)
{
    if (!m_items.Valid(index))
        return;
    if (index < m_top) {
        SetTop(index);
        return;
    }
    const RECT area = ItemArea();
    int top = m_top;
    const Heights height = ItemHeights();
    // Raises top until the items from top to index fit. With items of 16, 100 pixels and index 8,
    // top stops at 3, as items 3 to 8 take 96. An item taller than the area becomes the top
    // itself.
    while (top < index) {
        int y = area.top;
        for (int i = top; i <= index; ++i)
            y += height(i);
        if (y <= area.bottom)
            break;
        ++top;
    }
    SetTop(top);
}

// Asks the owner for a height. In a variable list the item must already be inserted, since the
// answer is stored in it; otherwise the answer becomes the height of all items.
void ListBoxControl::Measure(int index)
{
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_LISTBOX;
    m.CtlID = Id();
    m.itemID = UINT(index);
    // The font's height stands if the owner leaves the field alone.
    m.itemHeight = UINT(TextMeasure::For(Font()).height);
    RECT client{};
    GetClientRect(Handle(), &client);
    m.itemWidth = UINT(client.right - client.left);
    m.itemData = m_items.Valid(index) ? m_items.At(index).data : 0;
    SendMeasureItem(Handle(), m);
    // At least 1, because a stored height of 0 would read as not set.
    if (Variable() && m_items.Valid(index))
        m_items.At(index).height = int(std::max<UINT>(1, m.itemHeight));
    else
        m_itemHeight = int(std::max<UINT>(1, m.itemHeight));
}

// Serves both ways of adding: `sorted` lets LBS_SORT choose the place, while without it the given
// index is kept. An index of -1 appends, and the result is the place the item really took.
int ListBoxControl::Add(const char* text, uintptr_t data, int index, bool sorted)
{
    const DWORD style = Style();
    const bool strings = HasStrings(style);
    ListItems::Item item;
    if (strings)
        item.text = text ? text : "";
    else
        item.data = reinterpret_cast<uintptr_t>(text);
    item.data = strings ? data : item.data;
    if (sorted && (style & LBS_SORT)) {
        if (strings) {
            index = m_items.SortedPosition(item.text);
        } else {
            // Owner-drawn items without text are placed by the owner's comparison.
            index = m_items.Count();
            // The new item goes before the first one it sorts ahead of, so it lands after its
            // equals: adding 20 to 10, 20, 20, 30 gives index 3.
            for (int i = 0; i < m_items.Count(); ++i) {
                COMPAREITEMSTRUCT c{ODT_LISTBOX, Id(), Handle(), UINT(-1), item.data, UINT(i), m_items.At(i).data, 0};
                if (SendCompareItem(Handle(), c) < 0) {
                    index = i;
                    break;
                }
            }
        }
    }
    // An item put at a chosen place may break the order, so LB_FINDSTRINGEXACT must stop using the
    // ordered search. Only Reset sets the flag again.
    if (!sorted)
        m_inOrder = false;
    index = m_items.Insert(index, std::move(item));
    // Keeps the same item selected when one is inserted at or before it. With no selection, -1 is
    // below any index and stays.
    if (m_sel >= index)
        ++m_sel;
    if (Variable(style))
        Measure(index);
    UpdateScrollBar();
    Redraw();
    return index;
}

// The index must be valid; Proc checks it.
void ListBoxControl::Delete(int index)
{
    // The owner is told while the item still exists, so that it can free what the data refers to.
    if (OwnerDraw()) {
        DELETEITEMSTRUCT d{ODT_LISTBOX, Id(), UINT(index), Handle(), m_items.At(index).data};
        SendDeleteItem(Handle(), d);
    }
    m_items.Erase(index);
    // Deleting the selected item leaves no selection, and no notification is sent; later items
    // move down by one.
    if (m_sel == index)
        m_sel = -1;
    else if (m_sel > index)
        --m_sel;
    m_caret = std::clamp(m_caret, 0, std::max(0, m_items.Count() - 1));
    UpdateScrollBar();
    Redraw();
}

void ListBoxControl::Reset()
{
    if (OwnerDraw()) {
        for (int i = 0; i < m_items.Count(); ++i) {
            DELETEITEMSTRUCT d{ODT_LISTBOX, Id(), UINT(i), Handle(), m_items.At(i).data};
            SendDeleteItem(Handle(), d);
        }
    }
    m_items.Clear();
    m_inOrder = true;
    m_sel = -1;
    m_caret = 0;
    m_top = 0;
    UpdateScrollBar();
    Redraw();
}

// An invalid index clears the selection but leaves the caret and the scroll position. A valid one
// is scrolled into view even if it was selected already.
void ListBoxControl::SetCurSel(int index)
{
    if (!m_items.Valid(index))
        index = -1;
    if (index != m_sel) {
        m_sel = index;
        Redraw();
    }
    if (index >= 0) {
        m_caret = index;
        EnsureVisible(index);
    }
}

// The path for keys, type-ahead and the mouse. The parent hears of it only when the selection
// changed, so a drag within one item or Up on the first item stays silent. The parent's handler
// may destroy the window, so callers must check before going on.
void ListBoxControl::UserSelect(int index)
{
    if (!m_items.Valid(index))
        return;
    const bool changed = index != m_sel;
    SetCurSel(index);
    if (changed && (Style() & LBS_NOTIFY))
        Notify(LBN_SELCHANGE);
}

void ListBoxControl::KeyDown(UINT key)
{
    if (m_items.Count() == 0)
        return;
    // Without a selection, paging starts from the caret, while Up and Down select the first item.
    const int from = m_sel >= 0 ? m_sel : m_caret;
    int to = from;
    switch (key) {
    case VK_UP: to = m_sel < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = m_sel < 0 ? 0 : from + 1; break;
    // A page is one item less than what fits, so one item stays in view for orientation: with 10
    // visible the step is 9. The clamp at the end stops at the first and last item.
    case VK_PRIOR: to = from - std::max(1, VisibleCount() - 1); break;
    case VK_NEXT: to = from + std::max(1, VisibleCount() - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = m_items.Count() - 1; break;
    default: return;
    }
    UserSelect(std::clamp(to, 0, m_items.Count() - 1));
}

void ListBoxControl::Char(UINT ch)
{
    // Type-ahead finds items by a typed byte; a character beyond code page 1252 finds none.
    if (ch < 32 || ch > 0xFF || !HasStrings())
        return;
    const DWORD now = MessageTime();
    // The time runs from the previous character, not the first one, so steady typing can go on
    // building a prefix. The unsigned difference stays right when the tick count wraps.
    if (now - m_typedAt > kTypeAheadMs)
        m_typed.clear();
    m_typedAt = now;
    m_typed += char(ch);
    // A first letter looks from the next item on; a longer prefix may stay where it is.
    const int start = m_typed.size() == 1 ? m_sel : m_sel - 1;
    int found = m_items.FindPrefix(start, m_typed);
    // When the longer prefix matches nothing, the last character begins a new search by itself, so
    // typing one letter repeatedly steps through its items.
    if (found < 0 && m_typed.size() > 1) {
        m_typed = std::string(1, char(ch));
        found = m_items.FindPrefix(m_sel, m_typed);
    }
    if (found >= 0)
        UserSelect(found);
}

void ListBoxControl::SetTabStops(int count, const int* stops)
{
    const int baseX = LOWORD(GetDialogBaseUnits());
    m_tabStops.clear();
    // No stops given means one stop at 32 units, which DrawItemText then repeats across the line.
    if (count <= 0 || !stops) {
        m_tabStops.push_back(DialogXToPixels(32, baseX));
    } else {
        for (int i = 0; i < count; ++i)
            m_tabStops.push_back(DialogXToPixels(stops[i], baseX));
    }
    Redraw();
}

// Shared by WM_VSCROLL and the flat scroll bar's callback; SetTop limits whatever position
// results.
void ListBoxControl::OnVScroll(UINT code, int position)
{
    switch (code) {
    case SB_LINEUP: SetTop(m_top - 1); break;
    case SB_LINEDOWN: SetTop(m_top + 1); break;
    case SB_PAGEUP: SetTop(m_top - std::max(1, VisibleCount() - 1)); break;
    case SB_PAGEDOWN: SetTop(m_top + std::max(1, VisibleCount() - 1)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(position); break;
    case SB_TOP: SetTop(0); break;
    case SB_BOTTOM: SetTop(m_items.Count()); break;
    default: break;
    }
}

LRESULT ListBoxControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    // Handed to the scroll bar with mouse and timer messages, so that its actions scroll through
    // OnVScroll as well.
    auto scroll = [this](UINT code, int position) { OnVScroll(code, position); };
    switch (message) {
    case WM_CREATE:
        if (Style() & LBS_USETABSTOPS)
            SetTabStops(0, nullptr);
        // Fixed-height items are measured once, here, before any exist, so the owner sees item 0
        // with data 0. Variable ones are measured as they are added.
        if (Style() & LBS_OWNERDRAWFIXED)
            Measure(0);
        UpdateScrollBar();
        return 0;
    case WM_SIZE:
        UpdateScrollBar();
        Redraw();
        return 0;
    case WM_SETFONT: {
        // The common handling comes first, so that the new font is in place when heights are
        // worked out.
        const LRESULT r = HandleCommon(message, wParam, lParam);
        UpdateScrollBar();
        return r;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
        return Add(reinterpret_cast<const char*>(lParam), 0, -1, true);
    case LB_INSERTSTRING:
        // A position outside 0 to the count turns into -1, which appends.
        return Add(reinterpret_cast<const char*>(lParam), 0, int(wParam) < 0 || int(wParam) > m_items.Count() ? -1 : int(wParam), false);
    case LB_DELETESTRING:
        if (!m_items.Valid(int(wParam)))
            return LB_ERR;
        Delete(int(wParam));
        return m_items.Count();
    case LB_RESETCONTENT:
        Reset();
        return 0;
    case LB_GETCOUNT:
        return m_items.Count();
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
        const int index = int(wParam);
        if (!m_items.Valid(index))
            return LB_ERR;
        if (!HasStrings()) {
            // Without strings the "text" is the item's data, copied as raw bytes; the caller's
            // buffer must have room for a pointer.
            if (message == LB_GETTEXT && lParam)
                std::memcpy(reinterpret_cast<void*>(lParam), &m_items.At(index).data, sizeof(uintptr_t));
            return sizeof(uintptr_t);
        }
        const std::string& text = m_items.At(index).text;
        // Copies the terminator as well, though the returned length leaves it out.
        if (message == LB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
    case LB_GETITEMDATA:
        return m_items.Valid(int(wParam)) ? LRESULT(m_items.At(int(wParam)).data) : LRESULT(LB_ERR);
    case LB_SETITEMDATA:
        if (!m_items.Valid(int(wParam)))
            return LB_ERR;
        m_items.At(int(wParam)).data = uintptr_t(lParam);
        return LB_OKAY;
    case LB_GETCURSEL:
        return m_sel;
    case LB_SETCURSEL:
        SetCurSel(int(wParam));
        // Clearing the selection with -1 also answers LB_ERR.
        return int(wParam) == -1 || !m_items.Valid(int(wParam)) ? LB_ERR : m_sel;
    case LB_GETSEL:
        return m_items.Valid(int(wParam)) ? (int(wParam) == m_sel ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_SETSEL:
        return LB_ERR;  // single selection only
    case LB_FINDSTRING:
        return m_items.FindPrefix(int(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case LB_FINDSTRINGEXACT: {
        const char* text = reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "";
        // A sorted list of thousands (a channel's nick list) answers without reading them all.
        if (int(wParam) < 0 && m_inOrder && (Style() & LBS_SORT) && HasStrings())
            return m_items.FindExactInOrder(text);
        return m_items.FindExact(int(wParam), text);
    }
    case LB_SELECTSTRING: {
        const int found = m_items.FindPrefix(int(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
        if (found >= 0)
            SetCurSel(found);
        return found;
    }
    case LB_SETTABSTOPS:
        SetTabStops(int(wParam), reinterpret_cast<const int*>(lParam));
        return TRUE;
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even in an empty list.
        if (!m_items.Valid(int(wParam)) && wParam != 0)
            return LB_ERR;
        SetTop(int(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        // In an empty list item 0 gets the rectangle a first item would have, at the default
        // height.
        if (!m_items.Valid(int(wParam)) && !(wParam == 0 && m_items.Count() == 0))
            return LB_ERR;
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = ItemRect(int(wParam));
        return LB_OKAY;
    case LB_SETITEMHEIGHT:
        if (Variable()) {
            if (!m_items.Valid(int(wParam)))
                return LB_ERR;
            m_items.At(int(wParam)).height = std::max(1, int(LOWORD(lParam)));
        } else {
            m_itemHeight = std::max(1, int(LOWORD(lParam)));
        }
        UpdateScrollBar();
        Redraw();
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return HeightOf(int(wParam));
    case LB_GETCARETINDEX:
        return m_caret;
    case LB_SETCARETINDEX:
        if (!m_items.Valid(int(wParam)))
            return LB_ERR;
        m_caret = int(wParam);
        EnsureVisible(m_caret);
        Redraw();
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        // The casts keep the sign, so points left of or above the window stay negative.
        const int index = ItemAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}, &outside);
        return MAKELRESULT(index, outside ? 1 : 0);
    }
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return 0;
    case LB_INITSTORAGE:
        return m_items.Count();
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Drawn before the parent is told, since its handler may destroy the window.
        Redraw();
        if (Style() & LBS_NOTIFY)
            Notify(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(UINT(wParam));
        return 0;
    case WM_CHAR:
        Char(UINT(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        // Taking the focus sends messages to other windows, and one of them may destroy this one;
        // hence the check that follows.
        if (GetFocus() != self)
            SetFocus(self);
        if (!IsWindow(self))
            return 0;
        // The bar gets the first look at the press, so a click on it does not select an item.
        if (m_vbar.ButtonDown(self, p, scroll))
            return 0;
        bool outside = false;
        const int index = ItemAt(p, &outside);
        if (outside)
            return 0;
        UserSelect(index);
        if (!IsWindow(self))
            return 0;
        // The item is selected before the parent hears of the double click, so GetCurSel already
        // names it. A double click starts no drag.
        if (message == WM_LBUTTONDBLCLK) {
            if (Style() & LBS_NOTIFY)
                Notify(LBN_DBLCLK);
            return 0;
        }
        m_dragging = true;
        SetCapture(self);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (m_vbar.MouseMove(self, p, scroll))
            return 0;
        if (m_dragging && m_items.Count() > 0) {
            const RECT area = ItemArea();
            // Above the area ItemAt would answer the top item and nothing would scroll, so the
            // item before it is chosen, one step for each mouse move. Below the area ItemAt finds
            // the hidden items by itself.
            if (p.y < area.top)
                UserSelect(std::max(0, m_top - 1));
            else
                UserSelect(ItemAt(p));
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (m_vbar.ButtonUp(self, p, scroll))
            return 0;
        if (m_dragging) {
            // Cleared before the capture is released, so the drag is already over when
            // WM_CAPTURECHANGED comes.
            m_dragging = false;
            ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window, or to none, ends both an item drag and a drag of
        // the scroll bar.
        if (reinterpret_cast<HWND>(lParam) != self) {
            m_dragging = false;
            m_vbar.Cancel(self);
        }
        return 0;
    case WM_TIMER:
        if (m_vbar.Timer(self, wParam, scroll))
            return 0;
        return HandleCommon(message, wParam, lParam);
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        if (LastTop() > 0) {
            // Three items for each whole notch: a delta of 240 is 2 notches, so top goes from 10
            // to 4. When everything fits, the message goes to the common handling instead.
            SetTop(m_top - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
            return 0;
        }
        return HandleCommon(message, wParam, lParam);
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void ListBoxControl::DrawItemText(CDC& dc, const std::string& text, const RECT& r)
{
    const int y = r.top + (r.bottom - r.top - TextMeasure::For(Font()).height) / 2;
    const int x0 = r.left + 2;
    if (!(Style() & LBS_USETABSTOPS) || text.find('\t') == std::string::npos) {
        dc.TextOut(x0, y, text.c_str(), int(text.size()));
        return;
    }
    // Columns start at the tab stops; past the last given stop, stops repeat at its spacing
    // when only one was given, else each tab moves past the text by one space.
    const TextMeasure& m = TextMeasure::For(Font());
    std::size_t start = 0;
    int x = x0;
    int column = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        const std::size_t end = tab == std::string::npos ? text.size() : tab;
        dc.TextOut(x, y, text.c_str() + start, int(end - start));
        if (tab == std::string::npos)
            break;
        const int after = x + m.Width(text.c_str() + start, int(end - start));
        // The fallback for text already past the last of several stops: one average character
        // width.
        int next = after + m.average;
        if (m_tabStops.size() == 1) {
            const int step = std::max(1, m_tabStops[0]);
            // The next multiple of the stop strictly past the text: with a step of 64, text ending
            // at 70 goes on at 128, and text ending exactly at 64 does too.
            next = x0 + ((after - x0) / step + 1) * step;
        } else {
            // Takes the first stop past the text, and `column` keeps later tabs from going back to
            // stops already used. The stops are expected in rising order.
            for (std::size_t i = std::size_t(column); i < m_tabStops.size(); ++i) {
                if (x0 + m_tabStops[i] > after) {
                    next = x0 + m_tabStops[i];
                    column = int(i) + 1;
                    break;
                }
            }
        }
        x = next;
        start = tab + 1;
    }
}

void ListBoxControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        const bool focused = HasFocus();
        dc.FillSolidRect(&client, enabled ? Look::kField : Look::kFace);
        const RECT area = ItemArea();
        // Clips drawing to the item area, so a last item that fits only in part is cut off there.
        // The matching restore lifts the clip before the border and the scroll bar are drawn.
        dc.SaveDC();
        dc.IntersectClipRect(&area);
        for (int i = m_top; i < m_items.Count(); ++i) {
            const RECT r = ItemRect(i);
            if (r.top >= area.bottom)
                break;
            const bool selected = i == m_sel;
            if (OwnerDraw()) {
                DRAWITEMSTRUCT item{};
                item.CtlType = ODT_LISTBOX;
                item.CtlID = Id();
                item.itemID = UINT(i);
                item.itemAction = ODA_DRAWENTIRE;
                item.itemState = (selected ? UINT(ODS_SELECTED) : 0u) | (focused && i == m_caret ? UINT(ODS_FOCUS) : 0u) | (enabled ? 0u : UINT(ODS_DISABLED));
                item.hwndItem = Handle();
                item.hDC = dc.m_hDC;
                item.rcItem = r;
                item.itemData = m_items.At(i).data;
                // The owner draws within its item's rectangle, and the restore undoes any fonts,
                // colours or clipping it leaves in the DC.
                dc.SaveDC();
                dc.IntersectClipRect(&r);
                SendDrawItem(Handle(), item);
                dc.RestoreDC(-1);
                continue;
            }
            // Other items need no fill, as the whole client area was filled at the start.
            if (selected)
                dc.FillSolidRect(&r, Look::kSelection);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(!enabled ? Look::kGrayText : selected ? Look::kSelectionText : Look::kText);
            DrawItemText(dc, m_items.At(i).text, r);
            if (focused && i == m_caret)
                Look::FocusRect(dc, r);
        }
        // An empty list still shows that it has the focus, where its first item would be.
        if (focused && m_items.Count() == 0) {
            const RECT r{area.left, area.top, area.right, area.top + DefaultHeight()};
            Look::FocusRect(dc, r);
        }
        dc.RestoreDC(-1);
        if (HasBorder())
            Look::DrawEdge(dc, client, Look::Edge::Sunken);
        if (m_vbar.rect.right > m_vbar.rect.left)
            m_vbar.Draw(dc, enabled);
    });
}
