/*
 * Runs a combo's open list: it places and sizes the popup, turns mouse input into a highlight, a
 * scroll position or a close, and draws the lines. The items, their heights and their drawing stay
 * with the combo, which is looked up by window handle for each use. Scrolling goes through SetTop,
 * which keeps m_top and the bar's position equal. A choice or a cancel is reported through the
 * combo's CloseUp, while Close destroys the window and with it the object.
 */
#include "ui/ComboDropList.h"

#include "display/Display.h"
#include "gfx/DC.h"
#include "ui/Capture.h"
#include "ui/ComboBoxControl.h"
#include "ui/ControlLook.h"
#include "ui/DialogMessages.h"
#include "ui/Paint.h"
#include "ui/ScrollBar.h"

#include <algorithm>

namespace {

// The list keeps only the combo's handle, so this can come back null and callers check it. The
// shared pointer holds the control for as long as the caller uses it.
std::shared_ptr<ComboBoxControl> ComboOf(HWND combo)
{
    return FindControlOf<ComboBoxControl>(combo);
}

}  // namespace

ComboDropList* ComboDropList::Open(HWND combo, int height)
{
    auto control = ComboOf(combo);
    if (!control)
        return nullptr;
    RECT rect{};
    ::GetWindowRect(combo, &rect);
    // Two pixels for the border, one above and one below the items.
    int total = 2;
    for (int i = 0; i < control->Items().Count() && total < height; ++i)
        total += control->ItemHeight(i);
    // Shrinks to the items when they are few, but leaves room for one line even when the list is
    // empty or height is tiny. With lines of 16 and height 100, three items give 50; ten stop the
    // loop at 114, which is cut to 100.
    total = std::clamp(total, control->ItemHeight(0) + 2, std::max(height, control->ItemHeight(0) + 2));
    const RECT screen = GetDisplay().ScreenRect();
    int top = rect.bottom;
    // Goes above only if the list does not fit below and does fit above; with room in neither
    // place it stays below.
    if (top + total > screen.bottom && rect.top - total >= screen.top)
        top = rect.top - total;
    auto* list = new ComboDropList;
    list->m_combo = combo;
    HWND owner = combo;
    // A popup is owned by a top-level window, so climb from the combo past all child windows.
    while (GetWindowStyle(owner) & WS_CHILD)
        owner = ::GetParent(owner);
    if (!list->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP, rect.left, top, rect.right - rect.left, total, owner, 0)) {
        return nullptr;  // a failed creation has deleted the object
    }
    // Set directly, since the window is not shown yet and needs no repaint. EnsureVisible then
    // scrolls a selection far down the list into view.
    list->m_highlight = control->Selection();
    list->UpdateBar();
    list->EnsureVisible(list->m_highlight);
    ::ShowWindow(list->m_hWnd, SW_SHOWNOACTIVATE);
    ::SetCapture(list->m_hWnd);
    return list;
}

int ComboDropList::Count() const
{
    auto control = ComboOf(m_combo);
    return control ? control->Items().Count() : 0;
}

RECT ComboDropList::ItemArea() const
{
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // An empty bar rectangle means there is no bar, and the items get the full width.
    if (m_bar.rect.right > m_bar.rect.left)
        r.right = m_bar.rect.left;
    return r;
}

// Heights may differ from item to item, so they are summed from the first line shown. The index
// must not be below m_top.
RECT ComboDropList::ItemRect(int index) const
{
    auto control = ComboOf(m_combo);
    const RECT area = ItemArea();
    int y = area.top;
    for (int i = m_top; control && i < index; ++i)
        y += control->ItemHeight(i);
    return RECT{area.left, y, area.right, y + (control ? control->ItemHeight(index) : 0)};
}

// Gives -1 for the border, the bar, the space below the last item and points outside the window.
int ComboDropList::ItemAt(POINT p) const
{
    auto control = ComboOf(m_combo);
    const RECT area = ItemArea();
    if (!control || p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom)
        return -1;
    int y = area.top;
    for (int i = m_top; i < Count(); ++i) {
        y += control->ItemHeight(i);
        if (p.y < y)
            return i;
    }
    return -1;
}

int ComboDropList::VisibleCount() const
{
    auto control = ComboOf(m_combo);
    const RECT area = ItemArea();
    int y = area.top, n = 0;
    for (int i = m_top; control && i < Count(); ++i) {
        y += control->ItemHeight(i);
        // A line cut off at the bottom does not count: 98 pixels hold six lines of 16, not seven.
        if (y > area.bottom)
            break;
        ++n;
    }
    // At least one, so that paging always has a step even when a single item is taller than the
    // area.
    return std::max(1, n);
}

void ComboDropList::UpdateBar()
{
    auto control = ComboOf(m_combo);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int total = 0;
    for (int i = 0; control && i < Count(); ++i)
        total += control->ItemHeight(i);
    m_bar.rect = RECT{};
    if (total > client.bottom - 2)
        m_bar.rect = RECT{client.right - 1 - FlatScrollBar::kSize, client.top + 1, client.right - 1, client.bottom - 1};
    m_bar.min = 0;
    // The range is in items, not pixels. With 20 items and 6 visible, max is 19 and page 6, and
    // SetTop stops at 14.
    m_bar.max = std::max(0, Count() - 1);
    m_bar.page = VisibleCount();
    m_bar.pos = m_top;
}

void ComboDropList::SetTop(int top)
{
    top = std::clamp(top, 0, std::max(0, Count() - VisibleCount()));
    if (top == m_top)
        return;
    m_top = top;
    m_bar.pos = top;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Scrolls no further than needed: with 6 lines visible from 0, index 9 makes 4 the top, so 9 is
// the last line shown.
void ComboDropList::EnsureVisible(int index)
{
    if (index < 0)
        return;
    if (index < m_top)
        SetTop(index);
    else if (index >= m_top + VisibleCount())
        SetTop(index - VisibleCount() + 1);
}

void ComboDropList::SetHighlight(int index)
{
    // -1 is accepted and clears the highlight.
    if (index < -1 || index >= Count() || index == m_highlight)
        return;
    m_highlight = index;
    EnsureVisible(index);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void ComboDropList::MoveHighlight(int delta)
{
    if (Count() == 0)
        return;
    // Without a highlight, start just outside the list: moving by 1 lands on the first item, by -1
    // on the last.
    const int from = m_highlight < 0 ? (delta > 0 ? -1 : Count()) : m_highlight;
    SetHighlight(std::clamp(from + delta, 0, Count() - 1));
}

// PostNcDestroy deletes the object during DestroyWindow, so neither this method nor its caller may
// touch the list afterwards.
void ComboDropList::Close()
{
    if (::GetCapture() == m_hWnd) {
        m_inBar = true;  // losing the capture on purpose is no cancel
        ::ReleaseCapture();
    }
    ::DestroyWindow(m_hWnd);
}

// Steps may overshoot either end, as SetTop clamps them. The position matters only for the thumb
// codes.
void ComboDropList::OnScroll(UINT code, int position)
{
    switch (code) {
    case SB_LINEUP: SetTop(m_top - 1); break;
    case SB_LINEDOWN: SetTop(m_top + 1); break;
    case SB_PAGEUP: SetTop(m_top - VisibleCount()); break;
    case SB_PAGEDOWN: SetTop(m_top + VisibleCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(position); break;
    default: break;
    }
}

LRESULT ComboDropList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = m_hWnd;
    // Signed, because with the capture held the mouse can be left of or above the window, at
    // negative co-ordinates.
    const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    auto scroll = [this](UINT code, int position) { OnScroll(code, position); };
    auto combo = [this] { return ComboOf(m_combo); };
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client{};
        ::GetClientRect(self, &client);
        const bool inside = CRect(client).PtInRect(p) != FALSE;
        // The capture brings presses made elsewhere here too.
        if (!inside) {
            if (auto c = combo())
                c->CloseUp(false);
            return 0;
        }
        // While m_inBar is set, a capture change is not taken for a cancel. It stays set after a
        // press on the bar, until the button is released.
        m_inBar = true;
        const bool onBar = m_bar.ButtonDown(self, p, scroll);
        m_inBar = onBar;
        if (!onBar) {
            m_pressInside = true;
            SetHighlight(ItemAt(p));
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bar.Tracking()) {
            m_bar.MouseMove(self, p, scroll);
            return 0;
        }
        // Off the items the last highlight stays, so leaving the list does not lose it.
        if (int at = ItemAt(p); at >= 0)
            SetHighlight(at);
        return 0;
    case WM_LBUTTONUP:
        if (m_bar.Tracking()) {
            m_inBar = true;
            // The list needs the capture again after the bar is done, to notice presses outside.
            // m_inBar is cleared only once it is back.
            m_bar.ButtonUp(self, p, scroll);
            ::SetCapture(self);
            m_inBar = false;
            return 0;
        }
        // No earlier press in the list is required, so a drag that began elsewhere can end in a
        // choice.
        if (int at = ItemAt(p); at >= 0) {
            SetHighlight(at);
            if (auto c = combo())
                c->CloseUp(true);
        } else if (m_pressInside) {
            m_pressInside = false;
        }
        return 0;
    case WM_TIMER:
        m_bar.Timer(self, wParam, scroll);
        return 0;
    case WM_MOUSEWHEEL:
        // Three lines a notch, and a positive delta scrolls up: 240 lowers the top by 6.
        SetTop(m_top - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so the list closes without a choice.
        if (!m_inBar && reinterpret_cast<HWND>(lParam) != self) {
            if (auto c = combo())
                c->CloseUp(false);
        }
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void ComboDropList::Paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    auto control = ComboOf(m_combo);
    if (dc && control) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        dc->FillSolidRect(&client, Look::kField);
        const RECT area = ItemArea();
        dc->SaveDC();
        // Keeps a partly visible last line off the border and the bar; the clip is undone before
        // those are drawn.
        dc->IntersectClipRect(&area);
        for (int i = m_top; i < Count(); ++i) {
            const RECT r = ItemRect(i);
            if (r.top >= area.bottom)
                break;
            control->DrawItem(*dc, i, r, i == m_highlight ? ODS_SELECTED | ODS_FOCUS : 0);
        }
        dc->RestoreDC(-1);
        Look::Frame(*dc, client, Look::kDarkShadow);
        if (m_bar.rect.right > m_bar.rect.left)
            m_bar.Draw(*dc, true);
    }
    if (hdc)
        EndPaint(m_hWnd, &ps);
}
