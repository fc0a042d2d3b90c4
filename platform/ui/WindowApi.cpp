/*
 * Implements the window calls on a shared table of window records: creation, destruction,
 * placement, visibility, focus, geometry and painting. The calls that change a window mostly work
 * in two steps: they alter the record through WithLive or under the table lock, then send messages
 * and tell the display once that step is over. Message handlers may call back in or destroy the
 * window, so state is read again after a send where it still matters. Invalidation collects in the
 * record's update region and puts the window on its thread's paint queue; UpdateWindow and
 * RedrawWindow paint without waiting for that queue.
 */
#include "ui/WindowApi.h"

#include "display/Display.h"
#include "gfx/Rgn.h"
#include "gfx/SysColors.h"
#include "ui/ActivationInternal.h"
#include "ui/CaptureInternal.h"
#include "ui/Compose.h"
#include "ui/Delivery.h"
#include "ui/MessageLoop.h"
#include "ui/NonClient.h"
#include "ui/Redraw.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowInternal.h"
#include "ui/Wnd.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Lock = TableLock;

WindowTable& Table()
{
    return WindowTable::Get();
}

std::vector<HWND> Children(HWND hwnd)
{
    return ChildrenOf(hwnd);
}

// Takes the focus away when it is in hwnd or below it.
void DropFocusFrom(HWND hwnd)
{
    // The focus belongs to a thread's queue, so a window of another thread cannot hold this
    // thread's focus and is left alone.
    bool own = WithLive(hwnd, false, [](WindowRecord& rec) { return rec.queue->IsCurrent(); });
    if (!own)
        return;
    HWND focus = ThreadQueue::Current().m_focus;
    if (focus && IsSelfOrDescendant(focus, hwnd))
        SetFocus(nullptr);
}

// A window has its own update region, so invalidating a parent does not reach its children; the
// walk marks them one by one.
void InvalidateTree(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    for (HWND child : Children(hwnd))
        InvalidateTree(child);
}

// Goes from the top down: a parent hears WM_DESTROY before its children. The child list is read
// after the parent's message, so children its handler has already destroyed are not visited.
void SendDestroy(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : Children(hwnd)) {
        // Marked before its own WM_DESTROY is sent, so a DestroyWindow on the child from a handler
        // returns FALSE instead of starting a second destruction.
        WithLive(child, 0, [](WindowRecord& rec) { rec.state = WindowState::Destroying; return 0; });
        SendDestroy(child);
    }
}

// Takes the window out of the table, its parent's list, the focus, the capture and the display.
// The record itself stays while a message to the window is still being delivered, and
// PostNcDestroy then waits for that too.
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
        rec->update = Region();
        rec->buffer.reset();
        rec->composed.clear();
        wnd = rec->wnd;
        // The object may by now refer to another window, so its handle is cleared just when it
        // still names this one.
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
    // No WM_KILLFOCUS is sent here: the window has had its last message, and DestroyWindow moved
    // the focus away earlier.
    if (queue.m_focus == hwnd)
        queue.m_focus = nullptr;
    ForgetCapture(hwnd);
    ForgetActivation(hwnd);
    if (topLevel)
        GetDisplay().DestroySurface(hwnd);
    if (wnd)
        NotifyWindowGone(wnd);
    // Comes last because an object commonly deletes itself in PostNcDestroy; wnd must not be used
    // after it.
    if (deleteNow && wnd)
        wnd->PostNcDestroy();
}

// Goes from the bottom up, the reverse of SendDestroy, so a window's children are finished before
// it hears WM_NCDESTROY. Finish removes the child from the parent's list, which is harmless here
// because the loop runs over a copy.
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
// A change of placement (minimised, maximised, restored) is told even when the size stays.
// A rectangle the desktop gave the window is only taken note of by the display.
void Notify(HWND hwnd, const RECT& before, bool redraw, bool placementChanged = false, bool fromDesktop = false)
{
    RECT after{};
    RECT client{};
    POINT origin{};
    DWORD style = 0;
    bool topLevel = false;
    // Everything needed is copied out in one step, because the handlers called below may change or
    // destroy the window.
    bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        after = rec.rect;
        client = Table().ClientRect(rec);
        // WM_MOVE tells where the client area now begins, in the parent's client co-ordinates.
        const RECT area = Table().ClientArea(rec);
        // For a window at 10,20 whose client area begins 4,23 inside it, the origin is 14,43.
        origin = POINT{rec.rect.left + area.left, rec.rect.top + area.top};
        style = rec.style;
        topLevel = !(rec.style & WS_CHILD);
        return true;
    });
    if (!live)
        return;
    // A window going from {0,0,100,50} to {10,0,110,50} has moved but not changed size: it gets
    // WM_MOVE without WM_SIZE and is not invalidated.
    const bool moved = after.left != before.left || after.top != before.top;
    const bool sized = after.right - after.left != before.right - before.left || after.bottom - after.top != before.bottom - before.top;
    if (moved || sized)
        MarkComposeDirty(hwnd);
    if (topLevel && (moved || sized)) {
        if (fromDesktop)
            GetDisplay().KeepSurfaceRect(hwnd, after);
        else
            GetDisplay().MoveSurface(hwnd, after);
    }
    if (sized || placementChanged)
        SendMessage(hwnd, WM_SIZE, SizeType(style), MAKELPARAM(client.right, client.bottom));
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (sized && redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Where the next minimised child of a parent goes: along the bottom of its client area, in
// the first place no other minimised child takes.
RECT IconSlot(WindowRecord& parent, HWND self, DWORD exStyle)
{
    const RECT client = Table().ClientRect(parent);
    const int height = MinimizedHeight(exStyle);
    // At least one place per row, even in a parent narrower than one icon; a zero here would
    // divide by zero below.
    const int perRow = std::max(1, int(client.right / kMinimizedWidth));
    for (int slot = 0;; ++slot) {
        // Rows fill from the left and stack upwards. With three places per row, slot 4 is the
        // second place of the second row: x is one width, y is the client bottom less two heights.
        const int x = (slot % perRow) * kMinimizedWidth;
        const int y = client.bottom - height * (1 + slot / perRow);
        const RECT r{x, y, x + kMinimizedWidth, y + height};
        bool taken = false;
        for (HWND other : parent.children) {
            WindowRecord* o = Table().FindLive(other);
            // A place counts as taken when a minimised sibling has exactly its corner, so one that
            // was dragged elsewhere frees its place.
            if (o && other != self && (o->style & WS_MINIMIZE) && o->rect.left == r.left && o->rect.top == r.top)
                taken = true;
        }
        // The limit ends the search in a crowded parent; the window may then overlap another.
        if (!taken || slot > 1000)
            return r;
    }
}

// Minimises (a child to a caption bar at the bottom of its parent), maximises (to what
// WM_GETMINMAXINFO gives: the parent's client area, or the screen) or restores.
void SetPlacement(HWND hwnd, DWORD state)
{
    // The state is WS_MINIMIZE, WS_MAXIMIZE or 0 for restored. Asking for the state the window
    // already has does nothing, so no messages are sent.
    const DWORD current = DWORD(GetWindowStyle(hwnd)) & (WS_MINIMIZE | WS_MAXIMIZE);
    if (!IsWindow(hwnd) || current == state)
        return;
    RECT maximised{};
    if (state == WS_MAXIMIZE) {
        // Asked before the record is changed, since it sends a message. Its handler may change the
        // placement itself, which is why the state is compared once more below.
        const MINMAXINFO info = QueryMinMaxInfo(hwnd);
        // The largest tracking size never counts as less than the smallest. With a maximum size of
        // 800, a largest tracking size of 600 and a smallest of 700, the width becomes 700.
        const int width = std::min(info.ptMaxSize.x, std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x));
        const int height = std::min(info.ptMaxSize.y, std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y));
        maximised = RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + width, info.ptMaxPosition.y + height};
    }
    RECT before{};
    bool topLevel = false;
    bool changed = WithLive(hwnd, false, [&](WindowRecord& rec) {
        if ((rec.style & (WS_MINIMIZE | WS_MAXIMIZE)) == state)
            return false;
        before = rec.rect;
        // The rectangle is saved just when the window leaves its normal state. Going from
        // minimised to maximised keeps the saved one, so a later restore returns to the real
        // normal place and not to the icon's.
        if (!(rec.style & (WS_MINIMIZE | WS_MAXIMIZE)))
            rec.normalRect = rec.rect;
        rec.style = (rec.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
        topLevel = !(rec.style & WS_CHILD);
        WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr;
        // A top-level window being minimised matches none of these cases and keeps its rectangle;
        // the display is told of the new placement below.
        if (state == WS_MAXIMIZE)
            rec.rect = maximised;
        else if (state == WS_MINIMIZE && parent)
            rec.rect = IconSlot(*parent, hwnd, rec.exStyle);
        else if (state == 0)
            rec.rect = rec.normalRect;
        rec.frameDirty = true;
        return true;
    });
    if (changed) {
        if (topLevel)
            GetDisplay().PlaceSurface(hwnd, state == WS_MINIMIZE   ? SurfacePlacement::Minimized
                                            : state == WS_MAXIMIZE ? SurfacePlacement::Maximized
                                                                   : SurfacePlacement::Normal);
        Notify(hwnd, before, true, true);
        MarkComposeDirty(hwnd);
        InvalidateTree(hwnd);
    }
}

}  // namespace

// Takes over a rectangle and placement the desktop has already given a top-level window. Unlike
// SetPlacement it does not ask for WM_GETMINMAXINFO or place the surface, and Notify is told that
// the desktop made the change, so the move is not sent back to it. Child windows are refused.
void PlaceFromDesktop(HWND hwnd, const RECT& rect, DWORD placement)
{
    placement &= WS_MINIMIZE | WS_MAXIMIZE;
    RECT before{};
    bool placementChanged = false;
    const bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        if (rec.style & WS_CHILD)
            return false;
        before = rec.rect;
        if ((rec.style & (WS_MINIMIZE | WS_MAXIMIZE)) != placement) {
            // Read before the new rectangle is stored, so it is the last normal one that is kept
            // for restoring.
            if (!(rec.style & (WS_MINIMIZE | WS_MAXIMIZE)))
                rec.normalRect = rec.rect;
            rec.style = (rec.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | placement;
            rec.frameDirty = true;
            placementChanged = true;
        }
        rec.rect = rect;
        return true;
    });
    if (!live)
        return;
    Notify(hwnd, before, true, placementChanged, true);
    if (placementChanged) {
        MarkComposeDirty(hwnd);
        InvalidateTree(hwnd);
    }
}

SurfaceStyle SurfaceStyleOf(HWND hwnd)
{
    return WithLive(hwnd, SurfaceStyle{}, [](WindowRecord& rec) {
        SurfaceStyle style;
        style.title = rec.text.c_str();
        style.owner = rec.owner;
        // WS_CAPTION is made of two bits, one of which is WS_BORDER. Testing for both keeps a
        // window with a plain border from counting as captioned.
        style.caption = (rec.style & WS_CAPTION) == WS_CAPTION;
        style.sizable = (rec.style & WS_THICKFRAME) != 0;
        style.popup = (rec.exStyle & WS_EX_NOACTIVATE) != 0;
        style.listed = !(rec.exStyle & WS_EX_TOOLWINDOW);
        return style;
    });
}

bool IsOwnWindow(HWND hwnd)
{
    return WithLive(hwnd, false, [](WindowRecord& rec) { return rec.queue->IsCurrent(); });
}

HWND TopLevelWindow(HWND hwnd)
{
    Lock lock(Table().mutex);
    WindowRecord* rec = Table().FindLive(hwnd);
    WindowRecord* top = rec ? Table().TopLevelOf(*rec) : nullptr;
    return top ? top->hwnd : nullptr;
}

// Returns a copy, so a caller can go through it while handlers destroy or reorder the children.
std::vector<HWND> ChildrenOf(HWND hwnd)
{
    return WithLive(hwnd, std::vector<HWND>{}, [](WindowRecord& rec) { return rec.children; });
}

bool IsSelfOrDescendant(HWND candidate, HWND ancestor)
{
    Lock lock(Table().mutex);
    // Climbs parent links under one lock. Owner links are not followed, so a popup is not a
    // descendant of the window that owns it.
    for (WindowRecord* rec = Table().FindLive(candidate); rec; rec = rec->parent ? Table().FindLive(rec->parent) : nullptr) {
        if (rec->hwnd == ancestor)
            return true;
    }
    return false;
}

BOOL ModifyWindowStyle(HWND hwnd, DWORD remove, DWORD add, bool exStyle)
{
    RECT clientBefore{};
    bool changed = false;
    const bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        clientBefore = Table().ClientRect(rec);
        DWORD& bits = exStyle ? rec.exStyle : rec.style;
        // Removal comes first, so a bit named in both sets ends up set. Bits 0x5 with 0x1 removed
        // and 0x2 added give 0x6.
        const DWORD next = (bits & ~remove) | add;
        changed = next != bits;
        bits = next;
        if (changed)
            rec.frameDirty = true;
        return true;
    });
    if (!live)
        return FALSE;
    // A call that changes nothing still succeeds, but sends no message and repaints nothing.
    if (!changed)
        return TRUE;
    MarkComposeDirty(hwnd);
    RECT clientAfter{};
    GetClientRect(hwnd, &clientAfter);
    // A changed border or caption can alter the client area while the outer rectangle stays the
    // same, so WM_SIZE is sent from here and not through Notify.
    if (clientAfter.right != clientBefore.right || clientAfter.bottom != clientBefore.bottom) {
        SendMessage(hwnd, WM_SIZE, SizeType(DWORD(GetWindowStyle(hwnd))), MAKELPARAM(clientAfter.right, clientAfter.bottom));
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

// Fills in defaults, then lets the window change them through WM_GETMINMAXINFO. The structure is
// on the stack, so a handler may write to it during the message but must not keep its address.
MINMAXINFO QueryMinMaxInfo(HWND hwnd)
{
    MINMAXINFO info{};
    const RECT screen = GetDisplay().ScreenRect();
    RECT area = screen;
    WithLive(hwnd, 0, [&](WindowRecord& rec) {
        // A child is maximised within its parent's client area; other windows, and a child whose
        // parent is not found, use the screen.
        if (WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr)
            area = Table().ClientRect(*parent);
        return 0;
    });
    info.ptMaxSize = POINT{area.right - area.left, area.bottom - area.top};
    info.ptMaxPosition = POINT{area.left, area.top};
    info.ptMinTrackSize = POINT{112, kCaptionHeight + 2 * kThickFrame + 1};
    // Leaves room for the thick frame to hang over both edges: a screen 1920 wide allows 1920 + 2
    // * kThickFrame.
    info.ptMaxTrackSize = POINT{screen.right - screen.left + 2 * kThickFrame, screen.bottom - screen.top + 2 * kThickFrame};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// Creates the record and links it into its siblings, without sending a message. Returns null when
// a named parent or owner is missing or being destroyed, or when a child has no parent on the
// calling thread's queue.
HWND AddWindow(CWnd* wnd, const CREATESTRUCT& cs)
{
    const RECT screen = GetDisplay().ScreenRect();
    auto rec = std::make_unique<WindowRecord>();
    rec->wnd = wnd;
    rec->queue = ThreadQueue::CurrentShared();
    // A window starts hidden even when WS_VISIBLE was asked for. ShowWindow skips its showing
    // steps for a window that already has the bit, so it must not be set here.
    rec->style = DWORD(cs.style) & ~WS_VISIBLE;
    rec->exStyle = cs.dwExStyle;
    rec->background = GetSysColor(COLOR_WINDOW);
    rec->text = cs.lpszName;
    const bool child = (cs.style & WS_CHILD) != 0;
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    // A default x replaces y as well, and a default width replaces the height. On a 1920 by 1080
    // screen starting at 0,0 a top-level window is put at 32,32 with a size of 1440 by 810; a
    // child gets zeros.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : screen.left + 32;
        y = child ? 0 : screen.top + 32;
    }
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : (screen.right - screen.left) * 3 / 4;
        cy = child ? 0 : (screen.bottom - screen.top) * 3 / 4;
    }
    // Negative sizes become zero, so the right edge is not left of the left edge.
    rec->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    rec->normalRect = rec->rect;
    rec->desktopFrame = !child && DesktopFrames(rec->style);

    // Held from the check of the parent to the linking of the new window, so the parent cannot go
    // in between.
    Lock lock(Table().mutex);
    WindowRecord* parent = cs.hwndParent ? Table().FindLive(cs.hwndParent) : nullptr;
    if (cs.hwndParent && (!parent || parent->state != WindowState::Alive))
        return nullptr;
    if (child) {
        if (!parent || parent->queue != rec->queue)
            return nullptr;
        rec->parent = cs.hwndParent;
        // For a child, the menu field carries the control's ID.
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
    // A window can be destroyed just by its own thread, and just once: a second call while
    // destruction is under way finds another state and returns FALSE.
    bool ok = WithLive(hwnd, false, [](WindowRecord& rec) { return rec.state == WindowState::Alive && rec.queue->IsCurrent(); });
    if (!ok)
        return FALSE;
    // Owned windows go before their owner. The list is copied and the lock released before the
    // first of them is destroyed, since that sends messages.
    for (HWND owned : [&] { Lock lock(Table().mutex); return Table().OwnedBy(hwnd); }())
        DestroyWindow(owned);
    // Activation moves on while the window can still hear that it lost it.
    PassActivationOn(hwnd);
    HWND notifyParent = nullptr;
    // Checked again because the owned windows' destruction and the change of activation ran
    // handlers, one of which may have destroyed this window already.
    ok = WithLive(hwnd, false, [&](WindowRecord& rec) {
        if (rec.state != WindowState::Alive)
            return false;
        rec.state = WindowState::Destroying;
        WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr;
        // A parent that is itself being destroyed is not told about its children.
        if (parent && parent->state == WindowState::Alive && !(rec.exStyle & WS_EX_NOPARENTNOTIFY))
            notifyParent = parent->hwnd;
        return true;
    });
    if (!ok)
        return FALSE;
    if (notifyParent) {
        SendMessage(notifyParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(hwnd));
        MarkComposeDirty(notifyParent);
    }
    // The focus leaves before WM_DESTROY, so the kill-focus handler still finds the window and its
    // children whole. For a window A with a child B the messages then run: destroy A, destroy B,
    // non-client destroy B, non-client destroy A.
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
        // For a top-level window without WS_POPUP the result is null even when it has an owner;
        // GetWindow with GW_OWNER gives that.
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
    if (relation == GW_OWNER)
        return (rec->style & WS_CHILD) ? nullptr : rec->owner;
    WindowRecord* parent = (rec->style & WS_CHILD) ? Table().FindLive(rec->parent) : nullptr;
    // Top-level windows are siblings of one another. Both lists run from the front window to the
    // back one, so GW_HWNDNEXT is the window just behind.
    const std::vector<HWND>& siblings = parent ? parent->children : Table().topLevel;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return ++it != siblings.end() ? *it : nullptr;
    case GW_HWNDPREV:
        return it != siblings.begin() ? *--it : nullptr;
    default:
        return nullptr;
    }
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE.
BOOL ShowWindow(HWND hwnd, int command)
{
    DWORD style = 0;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) { style = rec.style; return true; }))
        return FALSE;
    const BOOL wasVisible = (style & WS_VISIBLE) != 0;
    const bool topLevel = !(style & WS_CHILD);
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        // Activation is passed on while the window still has its visible bit; the bit is cleared
        // after WM_SHOWWINDOW, so that handler still finds it set too.
        if (topLevel)
            PassActivationOn(hwnd);
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        WithLive(hwnd, 0, [](WindowRecord& rec) { rec.style &= ~WS_VISIBLE; return 0; });
        if (topLevel)
            GetDisplay().ShowSurface(hwnd, false);
        else
            MarkComposeDirty(hwnd);
        DropFocusFrom(hwnd);
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        SetPlacement(hwnd, WS_MINIMIZE);
        // A minimised window should not stay active, so activation moves to another one.
        if (topLevel)
            PassActivationOn(hwnd);
        break;
    case SW_MAXIMIZE:
        SetPlacement(hwnd, WS_MAXIMIZE);
        activate = true;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        SetPlacement(hwnd, 0);
        activate = true;
        break;
    case SW_SHOW:
        activate = true;
        break;
    // These leave placement and activation as they are; the window is just made visible below.
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        break;
    default:
        return wasVisible;
    }
    // SetPlacement may have sent messages, so the window is looked up again before it is shown.
    if (!wasVisible && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        WithLive(hwnd, 0, [](WindowRecord& rec) {
            rec.style |= WS_VISIBLE;
            rec.composeDirty = true;
            return 0;
        });
        if (topLevel)
            GetDisplay().ShowSurface(hwnd, true);
        MarkComposeDirty(hwnd);
        InvalidateTree(hwnd);
    }
    // Showing a top-level window makes it the active one, as the desktop does.
    if (activate && topLevel && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
        ActivateWindow(hwnd, WA_ACTIVE, true);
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

// Returns whether the window was disabled before the call, not success. Enabling an enabled window
// changes nothing and sends no WM_ENABLE.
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
        // The disabled bit is already set when the focus is taken away, so a kill-focus handler
        // sees the window as disabled.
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

// Null takes the focus away. The result is the window that had it, so null can mean either a
// refused call or that no window had the focus before.
HWND SetFocus(HWND hwnd)
{
    ThreadQueue& queue = ThreadQueue::Current();
    if (hwnd && !WithLive(hwnd, false, [&](WindowRecord& rec) { return rec.queue.get() == &queue && rec.state == WindowState::Alive; }))
        return nullptr;
    // The focus lives in the active window: a visible top-level window that is not active yet
    // is activated first.
    if (HWND top = hwnd ? TopLevelWindow(hwnd) : nullptr; top && IsWindowVisible(top) && (queue.m_active != top || !queue.m_activeShown))
        ActivateForFocus(top);
    // Activation sends messages, and their handlers may have destroyed the window.
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND old = queue.m_focus;
    if (old && !IsWindow(old))
        old = nullptr;
    if (old == hwnd)
        return old;
    if (old) {
        // The queue still names the old window during this message; that is how the check below
        // can tell that a handler moved the focus.
        SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
        // A kill-focus handler that moved the focus itself has the last word.
        if (queue.m_focus != old && queue.m_focus)
            return old;
    }
    // The kill-focus handler may have destroyed the new window; the focus is then left empty.
    if (hwnd && !IsWindow(hwnd))
        hwnd = nullptr;
    // Stored before WM_SETFOCUS is sent, so GetFocus inside that handler answers with the new
    // window.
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
    // Text goes through a message so that a window can handle it in its own way; a null text is
    // sent as an empty one.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Terminated first, so the caller has an empty string even if no handler writes to the buffer.
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    const DWORD thread = WithLive(hwnd, DWORD(0), [](WindowRecord& rec) { return rec.queue->ThreadId(); });
    // Windows in the table belong to this process, so its own ID is the answer; a window that is
    // not found gives 0 for both thread and process.
    if (processId)
        *processId = thread ? DWORD(getpid()) : 0;
    return thread;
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
        // The stored rectangle is relative to the parent for a child, so its size is moved to the
        // screen origin. A child at {10,10,60,30} with its origin at 110,210 gives
        // {110,210,160,230}.
        POINT o = Table().WindowOrigin(rec);
        *rect = RECT{o.x, o.y, o.x + rec.rect.right - rec.rect.left, o.y + rec.rect.bottom - rec.rect.top};
        return TRUE;
    });
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (!placement)
        return FALSE;
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        const bool placed = (rec.style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
        placement->length = sizeof(WINDOWPLACEMENT);
        placement->flags = 0;
        placement->showCmd = (rec.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (rec.style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        placement->ptMinPosition = POINT{-1, -1};
        placement->ptMaxPosition = POINT{-1, -1};
        // The saved rectangle is refreshed just when the window is minimised or maximised, so for
        // a normal window the current one is the right answer.
        placement->rcNormalPosition = placed ? rec.normalRect : rec.rect;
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
    // Stacking order and activation stay as they are; without repaint a change of size does not
    // invalidate the window.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT before{};
    RECT clientBefore{};
    bool child = false;
    bool live = WithLive(hwnd, false, [&](WindowRecord& rec) {
        before = rec.rect;
        clientBefore = Table().ClientRect(rec);
        child = (rec.style & WS_CHILD) != 0;
        RECT r = rec.rect;
        if (!(flags & SWP_NOMOVE)) {
            // The far edges shift before the near ones are overwritten. Moving {10,10,60,40} to x
            // 20 puts the right edge at 60 + 20 - 10 = 70, so the width stays 50.
            r.right += x - r.left;
            r.bottom += y - r.top;
            r.left = x;
            r.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            // Measured from the left and top edges as just moved, so a move and a resize work in
            // one call.
            r.right = r.left + std::max(width, 0);
            r.bottom = r.top + std::max(height, 0);
        }
        rec.rect = r;
        if (!(flags & SWP_NOZORDER)) {
            WindowRecord* parent = (rec.style & WS_CHILD) ? Table().FindLive(rec.parent) : nullptr;
            std::vector<HWND>& order = parent ? parent->children : Table().topLevel;
            std::erase(order, hwnd);
            // Taken after the erase, which would have made an earlier iterator invalid.
            auto at = order.begin();
            if (insertAfter == HWND_BOTTOM)
                at = order.end();
            else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
                // The window goes directly behind insertAfter: in the order A, B, C, placing A
                // after B gives B, A, C. A handle not in the list, the window's own included, puts
                // it on top.
                at = std::find(order.begin(), order.end(), insertAfter);
                at = at == order.end() ? order.begin() : at + 1;
            }
            order.insert(at, hwnd);
        }
        if (flags & SWP_FRAMECHANGED)
            rec.frameDirty = true;
        return true;
    });
    if (!live)
        return FALSE;
    if (!(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED))
        MarkComposeDirty(hwnd);
    Notify(hwnd, before, !(flags & SWP_NOREDRAW));
    // Notify compares outer rectangles and so misses a client area that changed with the frame
    // alone; that case is repainted here.
    if (flags & SWP_FRAMECHANGED) {
        RECT clientAfter{};
        GetClientRect(hwnd, &clientAfter);
        if (clientAfter.right != clientBefore.right || clientAfter.bottom != clientBefore.bottom)
            InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Shown without activation, because SWP_NOACTIVATE decides about that below.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) {
        if (child)
            SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
        else
            ActivateWindow(hwnd, WA_ACTIVE, true);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    // A shared pointer keeps the queue alive after the lock is released, and AddPaint is called
    // outside the lock.
    std::shared_ptr<ThreadQueue> queue;
    {
        Lock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(hwnd);
        if (!rec)
            return FALSE;
        const RECT client = Table().ClientRect(*rec);
        const RECT area = rect ? RectIntersect(*rect, client) : client;
        // An area wholly outside the client area leaves nothing to paint, which still counts as
        // success.
        if (RectEmpty(area))
            return TRUE;
        // A list that changes line after line asks again for what already waits to be painted.
        if (!rec->update.Covers(area))
            rec->update |= Region(area);
        // Once asked for, erasing stays asked for until the update region is empty; a later call
        // without it does not cancel it.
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
        if (rect)
            rec.update -= Region(*rect);
        else
            rec.update = Region();
        // After a partial validation the remaining area still needs its background, so the erase
        // flag goes just when nothing is left. The queue entry is not withdrawn here.
        if (rec.update.IsEmpty())
            rec.erase = false;
        return TRUE;
    });
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    // Reads the region without validating it. The rectangle may be null when the caller just wants
    // to know whether something waits.
    return WithLive(hwnd, FALSE, [&](WindowRecord& rec) {
        if (rect)
            *rect = rec.update.Bounds();
        return BOOL(!rec.update.IsEmpty());
    });
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL)
{
    std::shared_ptr<GdiObjectData> data = GdiObjectData::Lookup(region);
    // A handle to another kind of object, or to none, gives ERROR, as does a window that is not
    // found. The shared pointer keeps the region's data alive while it is copied into.
    auto* target = data && data->kind == GdiKind::Region ? static_cast<RegionData*>(data.get()) : nullptr;
    return WithLive(hwnd, int(ERROR), [&](WindowRecord& rec) {
        if (!target)
            return int(ERROR);
        target->region = rec.update;
        return rec.update.Complexity();
    });
}

BOOL UpdateWindow(HWND hwnd)
{
    bool paint = false;
    // A hidden window keeps its update region but is not painted. The result is TRUE as long as
    // the window exists, whether or not it had something to paint.
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) { paint = !rec.update.IsEmpty() && Table().IsVisible(rec); return true; }))
        return FALSE;
    if (paint)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// The flags looked at are RDW_UPDATENOW and RDW_ALLCHILDREN; the rectangle and the region have no
// effect. Areas to be painted must already have been invalidated.
BOOL RedrawWindow(HWND hwnd, LPCRECT, HRGN, UINT flags)
{
    if (!IsWindow(hwnd))
        return FALSE;
    if (!(flags & RDW_UPDATENOW))
        return TRUE;
    UpdateWindow(hwnd);
    if (flags & RDW_ALLCHILDREN) {
        // Only the windows that wait for a paint are looked at: a frame of many windows with
        // one changed line costs that line's window.
        for (HWND waiting : ThreadQueue::Current().PendingPaints()) {
            HWND up = waiting;
            // Climbs through child windows until it meets hwnd or a top-level window, so a popup
            // owned by hwnd is not painted with it. hwnd itself was painted above and is skipped.
            while (up && up != hwnd && (GetWindowStyle(up) & WS_CHILD))
                up = GetParent(up);
            if (up == hwnd && waiting != hwnd)
                UpdateWindow(waiting);
        }
    }
    // The windows are painted at once. The screen is brought up to date at once too, unless
    // more posted messages wait and it was brought up to date less than a frame ago: a stream
    // of such calls (a flood of received lines) would otherwise compose the whole top-level
    // image for each, far more often than a screen shows. What is left is presented by the
    // next call a frame later, or when the loop runs out of messages.
    static thread_local std::chrono::steady_clock::time_point lastPresent;
    const auto now = std::chrono::steady_clock::now();
    // After a present at 0 ms, calls at 5 and 10 ms present nothing while posted messages wait,
    // and one at 20 ms does. With no posted message waiting, the present happens whatever the
    // time.
    if (now - lastPresent >= std::chrono::milliseconds(16) || !ThreadQueue::Current().HasPosted()) {
        lastPresent = now;
        PresentDirtyWindows();
    }
    return TRUE;
}
