#include "ui/WindowApi.h"

#include "display/Display.h"
#include "ui/Delivery.h"
#include "ui/MessageLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowTable.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <cstring>

namespace {

using Lock = std::lock_guard<std::mutex>;

WindowTable& Table()
{
    return WindowTable::Get();
}

// Runs f on the live record of hwnd under the table lock; `otherwise` when there is none.
template <typename F, typename R>
R WithLive(HWND hwnd, R otherwise, F f)
{
    Lock lock(Table().mutex);
    WindowRecord* rec = Table().FindLive(hwnd);
    return rec ? f(*rec) : otherwise;
}

bool IsSelfOrDescendant(HWND candidate, HWND ancestor)
{
    Lock lock(Table().mutex);
    for (WindowRecord* rec = Table().FindLive(candidate); rec; rec = rec->parent ? Table().FindLive(rec->parent) : nullptr) {
        if (rec->hwnd == ancestor)
            return true;
    }
    return false;
}

std::vector<HWND> Children(HWND hwnd)
{
    return WithLive(hwnd, std::vector<HWND>{}, [](WindowRecord& rec) { return rec.children; });
}

bool IsTopLevel(HWND hwnd)
{
    return WithLive(hwnd, false, [](WindowRecord& rec) { return !(rec.style & WS_CHILD); });
}

// Takes the focus away when it is in hwnd or below it.
void DropFocusFrom(HWND hwnd)
{
    bool own = WithLive(hwnd, false, [](WindowRecord& rec) { return rec.queue->IsCurrent(); });
    if (!own)
        return;
    HWND focus = ThreadQueue::Current().m_focus;
    if (focus && IsSelfOrDescendant(focus, hwnd))
        SetFocus(nullptr);
}

void InvalidateTree(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    for (HWND child : Children(hwnd))
        InvalidateTree(child);
}

void SendDestroy(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : Children(hwnd)) {
        WithLive(child, 0, [](WindowRecord& rec) { rec.state = WindowState::Destroying; return 0; });
        SendDestroy(child);
    }
}

void Finish(HWND hwnd)
{
    CWnd* wnd = nullptr;
    bool topLevel = false;
    bool deleteNow = false;
    {
        Lock lock(Table().mutex);
        WindowRecord* rec = Table().Find(hwnd);
        if (!rec)
            return;
        rec->state = WindowState::Gone;
        rec->invalid = RECT{0, 0, 0, 0};
        wnd = rec->wnd;
        if (wnd && wnd->m_hWnd == hwnd)
            wnd->m_hWnd = nullptr;
        topLevel = !(rec->style & WS_CHILD);
        if (WindowRecord* parent = rec->parent ? Table().Find(rec->parent) : nullptr)
            std::erase(parent->children, hwnd);
        std::erase(Table().topLevel, hwnd);
        // The object lives on until the outermost delivery to it has returned.
        if (rec->deliveries == 0) {
            Table().Erase(hwnd);
            deleteNow = true;
        } else {
            rec->postNcDestroy = true;
        }
    }
    ThreadQueue& queue = ThreadQueue::Current();
    if (queue.m_focus == hwnd)
        queue.m_focus = nullptr;
    if (topLevel)
        GetDisplay().DestroySurface(hwnd);
    if (wnd)
        NotifyWindowGone(wnd);
    if (deleteNow && wnd)
        wnd->PostNcDestroy();
}

void SendNcDestroy(HWND hwnd)
{
    for (HWND child : Children(hwnd))
        SendNcDestroy(child);
    ThreadQueue::Current().KillTimers(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    Finish(hwnd);
}

UINT SizeType(DWORD style)
{
    if (style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    return (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Tells the window what changed after its rectangle moved from `before`.
void Notify(HWND hwnd, const RECT& before, bool redraw)
{
    RECT after{};
    RECT client{};
    POINT origin{};
    DWORD style = 0;
    bool topLevel = false;
    bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        after = rec.rect;
        client = Table().ClientRect(rec);
        origin = POINT{rec.rect.left, rec.rect.top};
        style = rec.style;
        topLevel = !(rec.style & WS_CHILD);
        return true;
    });
    if (!live)
        return;
    const bool moved = after.left != before.left || after.top != before.top;
    const bool sized = after.right - after.left != before.right - before.left || after.bottom - after.top != before.bottom - before.top;
    if (topLevel && (moved || sized))
        GetDisplay().MoveSurface(hwnd, after);
    if (sized || (style & (WS_MINIMIZE | WS_MAXIMIZE)))
        SendMessage(hwnd, WM_SIZE, SizeType(style), MAKELPARAM(client.right, client.bottom));
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (sized && redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Minimises, maximises (to the parent's client area, or the screen) or restores.
void SetPlacement(HWND hwnd, DWORD state)
{
    const RECT screen = GetDisplay().ScreenRect();
    RECT before{};
    bool changed = WithLive(hwnd, false, [&](WindowRecord& rec) {
        const DWORD current = rec.style & (WS_MINIMIZE | WS_MAXIMIZE);
        if (current == state)
            return false;
        before = rec.rect;
        if (!current)
            rec.normalRect = rec.rect;
        rec.style = (rec.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
        if (state == WS_MAXIMIZE) {
            WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr;
            rec.rect = parent ? Table().ClientRect(*parent) : screen;
        } else if (state == 0) {
            rec.rect = rec.normalRect;
        }
        return true;
    });
    if (changed) {
        Notify(hwnd, before, true);
        InvalidateTree(hwnd);
    }
}

}  // namespace

HWND AddWindow(CWnd* wnd, const CREATESTRUCT& cs)
{
    const RECT screen = GetDisplay().ScreenRect();
    auto rec = std::make_unique<WindowRecord>();
    rec->wnd = wnd;
    rec->queue = ThreadQueue::CurrentShared();
    rec->style = DWORD(cs.style) & ~WS_VISIBLE;
    rec->exStyle = cs.dwExStyle;
    rec->text = cs.lpszName;
    const bool child = (cs.style & WS_CHILD) != 0;
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : screen.left + 32;
        y = child ? 0 : screen.top + 32;
    }
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : (screen.right - screen.left) * 3 / 4;
        cy = child ? 0 : (screen.bottom - screen.top) * 3 / 4;
    }
    rec->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    rec->normalRect = rec->rect;

    Lock lock(Table().mutex);
    WindowRecord* parent = cs.hwndParent ? Table().FindLive(cs.hwndParent) : nullptr;
    if (cs.hwndParent && (!parent || parent->state != WindowState::Alive))
        return nullptr;
    if (child) {
        if (!parent || parent->queue != rec->queue)
            return nullptr;
        rec->parent = cs.hwndParent;
        rec->id = UINT(cs.hMenu);
    } else {
        rec->owner = cs.hwndParent;
    }
    HWND hwnd = Table().Add(std::move(rec));
    // New windows go on top of their siblings.
    if (child)
        parent->children.insert(parent->children.begin(), hwnd);
    else
        Table().topLevel.insert(Table().topLevel.begin(), hwnd);
    return hwnd;
}

void ForgetWindowObject(CWnd* wnd)
{
    Lock lock(Table().mutex);
    Table().ForgetObject(wnd);
}

BOOL IsWindow(HWND hwnd)
{
    return WithLive(hwnd, FALSE, [](WindowRecord&) { return TRUE; });
}

BOOL DestroyWindow(HWND hwnd)
{
    bool ok = WithLive(hwnd, false, [](WindowRecord& rec) { return rec.state == WindowState::Alive && rec.queue->IsCurrent(); });
    if (!ok)
        return FALSE;
    for (HWND owned : [&] { Lock lock(Table().mutex); return Table().OwnedBy(hwnd); }())
        DestroyWindow(owned);
    ok = WithLive(hwnd, false, [](WindowRecord& rec) {
        if (rec.state != WindowState::Alive)
            return false;
        rec.state = WindowState::Destroying;
        return true;
    });
    if (!ok)
        return FALSE;
    DropFocusFrom(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

HWND GetParent(HWND hwnd)
{
    return WithLive(hwnd, HWND(nullptr), [](WindowRecord& rec) {
        if (rec.style & WS_CHILD)
            return rec.parent;
        return (rec.style & WS_POPUP) ? rec.owner : HWND(nullptr);
    });
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Lock lock(Table().mutex);
    WindowRecord* rec = Table().FindLive(hwnd);
    if (!rec)
        return nullptr;
    if (relation == GW_CHILD)
        return rec->children.empty() ? nullptr : rec->children.front();
    if (relation == GW_HWNDNEXT) {
        WindowRecord* parent = (rec->style & WS_CHILD) ? Table().FindLive(rec->parent) : nullptr;
        const std::vector<HWND>& siblings = parent ? parent->children : Table().topLevel;
        auto it = std::find(siblings.begin(), siblings.end(), hwnd);
        if (it != siblings.end() && ++it != siblings.end())
            return *it;
    }
    return nullptr;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    DWORD style = 0;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) { style = rec.style; return true; }))
        return FALSE;
    const BOOL wasVisible = (style & WS_VISIBLE) != 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        WithLive(hwnd, 0, [](WindowRecord& rec) { rec.style &= ~WS_VISIBLE; return 0; });
        if (IsTopLevel(hwnd))
            GetDisplay().ShowSurface(hwnd, false);
        DropFocusFrom(hwnd);
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        SetPlacement(hwnd, WS_MINIMIZE);
        break;
    case SW_MAXIMIZE:
        SetPlacement(hwnd, WS_MAXIMIZE);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        SetPlacement(hwnd, 0);
        break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        break;
    default:
        return wasVisible;
    }
    if (!wasVisible && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        WithLive(hwnd, 0, [](WindowRecord& rec) { rec.style |= WS_VISIBLE; return 0; });
        if (IsTopLevel(hwnd))
            GetDisplay().ShowSurface(hwnd, true);
        InvalidateTree(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return WithLive(hwnd, FALSE, [](WindowRecord& rec) { return BOOL(Table().IsVisible(rec)); });
}

BOOL IsIconic(HWND hwnd)
{
    return WithLive(hwnd, FALSE, [](WindowRecord& rec) { return BOOL((rec.style & WS_MINIMIZE) != 0); });
}

BOOL IsZoomed(HWND hwnd)
{
    return WithLive(hwnd, FALSE, [](WindowRecord& rec) { return BOOL((rec.style & WS_MAXIMIZE) != 0); });
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool changed = false;
    BOOL wasDisabled = WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        const BOOL disabled = (rec.style & WS_DISABLED) != 0;
        if (disabled == !enable)
            return disabled;
        changed = true;
        if (enable)
            rec.style &= ~WS_DISABLED;
        else
            rec.style |= WS_DISABLED;
        return disabled;
    });
    if (changed) {
        if (!enable)
            DropFocusFrom(hwnd);
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    return WithLive(hwnd, FALSE, [](WindowRecord& rec) { return BOOL(!(rec.style & WS_DISABLED)); });
}

HWND SetFocus(HWND hwnd)
{
    ThreadQueue& queue = ThreadQueue::Current();
    if (hwnd && !WithLive(hwnd, false, [&](WindowRecord& rec) { return rec.queue.get() == &queue && rec.state == WindowState::Alive; }))
        return nullptr;
    HWND old = queue.m_focus;
    if (old && !IsWindow(old))
        old = nullptr;
    if (old == hwnd)
        return old;
    if (old) {
        SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
        // A kill-focus handler that moved the focus itself has the last word.
        if (queue.m_focus != old && queue.m_focus)
            return old;
    }
    if (hwnd && !IsWindow(hwnd))
        hwnd = nullptr;
    queue.m_focus = hwnd;
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, WPARAM(old && IsWindow(old) ? old : nullptr), 0);
    return old;
}

HWND GetFocus()
{
    HWND focus = ThreadQueue::Current().m_focus;
    return IsWindow(focus) ? focus : nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCTSTR text)
{
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG GetWindowStyle(HWND hwnd)
{
    return WithLive(hwnd, LONG(0), [](WindowRecord& rec) { return LONG(rec.style); });
}

LONG GetWindowExStyle(HWND hwnd)
{
    return WithLive(hwnd, LONG(0), [](WindowRecord& rec) { return LONG(rec.exStyle); });
}

int GetDlgCtrlID(HWND hwnd)
{
    return WithLive(hwnd, 0, [](WindowRecord& rec) { return int(rec.id); });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    if (!rect)
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) { *rect = Table().ClientRect(rec); return TRUE; });
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (!rect)
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        POINT o = Table().ClientOrigin(rec);
        *rect = RECT{o.x, o.y, o.x + rec.rect.right - rec.rect.left, o.y + rec.rect.bottom - rec.rect.top};
        return TRUE;
    });
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    if (!point)
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        POINT o = Table().ClientOrigin(rec);
        point->x += o.x;
        point->y += o.y;
        return TRUE;
    });
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    if (!point)
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        POINT o = Table().ClientOrigin(rec);
        point->x -= o.x;
        point->y -= o.y;
        return TRUE;
    });
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT before{};
    bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        before = rec.rect;
        RECT r = rec.rect;
        if (!(flags & SWP_NOMOVE)) {
            r.right += x - r.left;
            r.bottom += y - r.top;
            r.left = x;
            r.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(width, 0);
            r.bottom = r.top + std::max(height, 0);
        }
        rec.rect = r;
        if (!(flags & SWP_NOZORDER)) {
            WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr;
            std::vector<HWND>& order = parent ? parent->children : Table().topLevel;
            std::erase(order, hwnd);
            auto at = order.begin();
            if (insertAfter == HWND_BOTTOM)
                at = order.end();
            else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
                at = std::find(order.begin(), order.end(), insertAfter);
                at = at == order.end() ? order.begin() : at + 1;
            }
            order.insert(at, hwnd);
        }
        return true;
    });
    if (!live)
        return FALSE;
    Notify(hwnd, before, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    std::shared_ptr<ThreadQueue> queue;
    {
        Lock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(hwnd);
        if (!rec)
            return FALSE;
        const RECT client = Table().ClientRect(*rec);
        const RECT area = rect ? RectIntersect(*rect, client) : client;
        if (RectEmpty(area))
            return TRUE;
        rec->invalid = RectUnion(rec->invalid, area);
        rec->erase = rec->erase || erase;
        // One queue entry per window, however many areas collect before it is painted.
        if (!rec->paintQueued) {
            rec->paintQueued = true;
            queue = rec->queue;
        }
    }
    if (queue)
        queue->AddPaint(hwnd);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect)
{
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        if (!rect || RectContains(*rect, rec.invalid)) {
            rec.invalid = RECT{0, 0, 0, 0};
            rec.erase = false;
        }
        return TRUE;
    });
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        if (rect)
            *rect = rec.invalid;
        return BOOL(!RectEmpty(rec.invalid));
    });
}

BOOL UpdateWindow(HWND hwnd)
{
    bool paint = false;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) { paint = !RectEmpty(rec.invalid) && Table().IsVisible(rec); return true; }))
        return FALSE;
    if (paint)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_SETTEXT:
        return WithLive(hwnd, LRESULT(FALSE), [&](WindowRecord& rec) {
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            return LRESULT(TRUE);
        });
    case WM_GETTEXT:
        return WithLive(hwnd, LRESULT(0), [&](WindowRecord& rec) {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0)
                return LRESULT(0);
            const size_t n = std::min<size_t>(size_t(rec.text.GetLength()), wParam - 1);
            std::memcpy(buffer, rec.text.c_str(), n);
            buffer[n] = '\0';
            return LRESULT(n);
        });
    case WM_GETTEXTLENGTH:
        return WithLive(hwnd, LRESULT(0), [](WindowRecord& rec) { return LRESULT(rec.text.GetLength()); });
    default:
        return 0;
    }
}
