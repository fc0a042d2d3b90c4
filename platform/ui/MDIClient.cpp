/*
 * Runs the window that holds the MDI children: it tracks the active one, passes activation on and
 * lays the children out. Requests arrive as messages in WindowProc, which hands them to the
 * methods. The z-order of the children doubles as their activation order and is read afresh
 * through Children, while m_active remembers the active child. Activate is the path by which
 * activation changes hands, whether by request, by stepping or because a child is going away. Its
 * messages run other windows' handlers, so handles are tested again after them.
 */
#include "ui/MDIClient.h"

#include "gfx/SysColors.h"
#include "ui/Activation.h"
#include "ui/MdiLayout.h"
#include "ui/NonClient.h"
#include "ui/WindowInternal.h"

#include <algorithm>

namespace {

bool IsMdiChild(HWND hwnd)
{
    return (GetWindowExStyle(hwnd) & WS_EX_MDICHILD) != 0;
}

void Place(HWND hwnd, const RECT& r)
{
    // The z-order is left alone because Next steps through it; arranging windows must not change
    // which comes next.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND CMDIClientWnd::CreateFor(HWND frame, UINT id)
{
    auto* client = new CMDIClientWnd;
    RECT area{};
    ::GetClientRect(frame, &area);
    if (!client->CreateEx(WS_EX_CLIENTEDGE, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, area.right,
                          area.bottom, frame, id)) {
        delete client;
        return nullptr;
    }
    // The background is set once the window exists, so the client is invalidated to be painted in
    // that colour.
    WithLive(client->m_hWnd, 0, [](WindowRecord& rec) { rec.background = GetSysColor(COLOR_APPWORKSPACE); return 0; });
    client->Invalidate();
    return client->m_hWnd;
}

RECT CMDIClientWnd::DefaultRectFor(HWND client)
{
    RECT area{};
    ::GetClientRect(client, &area);
    // Hidden children count as well. The new window does not exist yet, so the third child is
    // placed with a count of 2.
    int existing = 0;
    for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        existing += IsMdiChild(child) ? 1 : 0;
    return DefaultChildRect(area, existing);
}

void CMDIClientWnd::PostNcDestroy()
{
    // The object is made with new in CreateFor, which returns only the handle, so it ends with its
    // window.
    delete this;
}

std::vector<HWND> CMDIClientWnd::Children(bool skipDisabled) const
{
    // Visible children from front to back, as a copy: callers can restore, move or restack windows
    // while they walk it.
    std::vector<HWND> out;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const DWORD style = GetWindowStyle(child);
        if (IsMdiChild(child) && (style & WS_VISIBLE) && !(skipDisabled && (style & WS_DISABLED)))
            out.push_back(child);
    }
    return out;
}

HWND CMDIClientWnd::Active() const
{
    return IsWindow(m_active) ? m_active : nullptr;
}

void CMDIClientWnd::Activate(HWND child)
{
    if (!IsMdiChild(child) || ::GetParent(child) != m_hWnd)
        return;
    const HWND self = m_hWnd;
    const HWND old = Active();
    if (old != child) {
        // Read before any message goes out, as the state to hand on is the one the old child has
        // now.
        const bool maximised = old && ::IsZoomed(old);
        // Set before the messages, so that a handler asking for the active child already gets the
        // new one.
        m_active = child;
        if (old) {
            ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
            ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        }
        // The old child's handlers may destroy the client, and this object with it, so the copied
        // handle is tested and not the member.
        if (!IsWindow(self) || !IsWindow(child))
            return;
        // A maximised child hands its state on: the new one is maximised, the old one restored.
        if (maximised && IsWindow(old)) {
            ::ShowWindow(child, SW_MAXIMIZE);
            ::ShowWindow(old, SW_RESTORE);
        }
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    } else {
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The keys follow the active child while the frame has them.
    if (IsWindow(child) && m_active == child && ::GetActiveWindow() == TopLevelWindow(m_hWnd) && ::IsWindowVisible(child)) {
        const HWND focus = ::GetFocus();
        // A control inside the child that has the focus already keeps it.
        if (!focus || !IsSelfOrDescendant(focus, child))
            ::SetFocus(child);
    }
}

void CMDIClientWnd::Next(HWND from, bool previous)
{
    if (!from)
        from = Active();
    const std::vector<HWND> order = Children(false);
    std::vector<HWND> others;
    for (HWND hwnd : order) {
        if (hwnd != from)
            others.push_back(hwnd);
    }
    if (others.empty())
        return;
    // With the pile A, B, C and A in front, next activates B and sends A to the back, giving B, C,
    // A. Previous activates C from the back, giving C, A, B, so the two undo each other.
    HWND target = others.front();
    if (previous) {
        target = others.back();
    } else {
        // The one right behind it; it then goes to the back of the pile.
        auto it = std::find(order.begin(), order.end(), from);
        // When the starting window is last in the pile or not listed, the front one of the others
        // stays the target.
        if (it != order.end() && ++it != order.end())
            target = *it;
    }
    Activate(target);
    if (!previous && IsWindow(from))
        ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::vector<HWND> CMDIClientWnd::Arrangeable(UINT how)
{
    std::vector<HWND> windows;
    for (HWND hwnd : Children(how & MDITILE_SKIPDISABLED)) {
        // A maximised child is restored so that it can take its place in the layout; minimised
        // ones are left out.
        if (::IsZoomed(hwnd))
            ::ShowWindow(hwnd, SW_RESTORE);
        if (!::IsIconic(hwnd))
            windows.push_back(hwnd);
    }
    return windows;
}

void CMDIClientWnd::Tile(UINT how)
{
    const std::vector<HWND> windows = Arrangeable(how);
    // The minimised row has to be in its final place first, because its top edge limits the tiles
    // below.
    ArrangeIcons();
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    // Minimised children keep their row along the bottom.
    for (HWND hwnd : Children(false)) {
        if (::IsIconic(hwnd)) {
            RECT r{};
            ::GetWindowRect(hwnd, &r);
            POINT top{r.left, r.top};
            ::ScreenToClient(m_hWnd, &top);
            // The highest row wins: in a client 600 high with minimised children at 576 and 552,
            // the tiles end at 552.
            area.bottom = std::min<LONG>(area.bottom, top.y);
        }
    }
    const std::vector<RECT> rects = TileRects(area, int(windows.size()), (how & MDITILE_HORIZONTAL) != 0);
    for (size_t i = 0; i < windows.size(); ++i)
        Place(windows[i], rects[i]);
}

void CMDIClientWnd::Cascade(UINT how)
{
    std::vector<HWND> windows = Arrangeable(how);
    // From the bottom of the pile up, so that the active child lands furthest in, in front.
    std::reverse(windows.begin(), windows.end());
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    const std::vector<RECT> rects = CascadeRects(area, int(windows.size()));
    for (size_t i = 0; i < windows.size(); ++i)
        Place(windows[i], rects[i]);
}

void CMDIClientWnd::ArrangeIcons()
{
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    const int height = MinimizedHeight(0);
    // At least one per row, or a client narrower than a minimised window would lead to a division
    // by zero below.
    const int perRow = std::max(1, int(area.right / kMinimizedWidth));
    int slot = 0;
    std::vector<HWND> icons;
    for (HWND hwnd : Children(false)) {
        if (::IsIconic(hwnd))
            icons.push_back(hwnd);
    }
    // Oldest first: the bottom of the z-order.
    std::reverse(icons.begin(), icons.end());
    for (HWND hwnd : icons) {
        // Rows fill from the left and stack upwards: with four to a row, slot 5 lands in the
        // second column, two heights above the bottom edge.
        const int x = (slot % perRow) * kMinimizedWidth;
        const int y = area.bottom - height * (1 + slot / perRow);
        ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++slot;
    }
}

void CMDIClientWnd::ChildGoing(HWND child)
{
    if (child != m_active)
        return;
    HWND next = nullptr;
    for (HWND hwnd : Children(false)) {
        // The child is still being destroyed and may still be listed, so it must not be chosen as
        // its own successor.
        if (hwnd != child) {
            next = hwnd;
            break;
        }
    }
    if (next) {
        Activate(next);
    } else {
        // Cleared before the message, so the last child is told of its deactivation when none is
        // active any more.
        m_active = nullptr;
        ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    }
}

void CMDIClientWnd::Resized()
{
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    // A maximised child has to follow the client's new size; the others keep their places, except
    // the minimised ones, which are lined up again.
    for (HWND hwnd : Children(false)) {
        if (::IsZoomed(hwnd))
            Place(hwnd, area);
    }
    ArrangeIcons();
}

LRESULT CMDIClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only some messages carry a window here; for tiling and cascading wParam holds flags and this
    // value is not used.
    const HWND child = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_MDIACTIVATE:
        Activate(child);
        return 0;
    case WM_MDIGETACTIVE:
        // The pointer is optional: callers that want just the handle pass 0.
        if (BOOL* maximised = reinterpret_cast<BOOL*>(lParam))
            *maximised = Active() && ::IsZoomed(Active());
        return reinterpret_cast<LRESULT>(Active());
    case WM_MDINEXT:
        Next(child, lParam != 0);
        return 0;
    case WM_MDIMAXIMIZE:
        if (IsMdiChild(child))
            ::ShowWindow(child, SW_MAXIMIZE);
        return 0;
    case WM_MDIRESTORE:
        if (IsMdiChild(child))
            ::ShowWindow(child, SW_RESTORE);
        return 0;
    case WM_MDIDESTROY:
        if (IsMdiChild(child) && ::GetParent(child) == m_hWnd)
            ::DestroyWindow(child);
        return 0;
    case WM_MDITILE:
        Tile(UINT(wParam));
        return TRUE;
    case WM_MDICASCADE:
        Cascade(UINT(wParam));
        return TRUE;
    case WM_MDIICONARRANGE:
        ArrangeIcons();
        return 0;
    case WM_PARENTNOTIFY:
        // The low word names the event, and for a destroyed child lParam is its handle.
        if (LOWORD(wParam) == WM_DESTROY)
            ChildGoing(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SIZE:
        Resized();
        return 0;
    case WM_SETFOCUS:
        // The client passes the focus on to the active child, and keeps it when there is none or
        // it is hidden.
        if (HWND active = Active(); active && ::IsWindowVisible(active))
            ::SetFocus(active);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
