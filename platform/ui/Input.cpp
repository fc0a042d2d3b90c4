#include "ui/Input.h"

#include "ui/Activation.h"
#include "ui/ActivationInternal.h"
#include "ui/Capture.h"
#include "ui/CaptureInternal.h"
#include "ui/Cursor.h"
#include "ui/Delivery.h"
#include "ui/InputInternal.h"
#include "ui/Keyboard.h"
#include "ui/MessageLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/Tracking.h"
#include "ui/WindowApi.h"
#include "ui/WindowFromPoint.h"
#include "ui/WindowInternal.h"

#include <cstdlib>
#include <mutex>

namespace {

using Kind = RawInput::Kind;

struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{};
    bool client = false;
};
thread_local LastClick t_lastClick;

WindowTable& Table()
{
    return WindowTable::Get();
}

std::shared_ptr<ThreadQueue> QueueOfWindow(HWND hwnd)
{
    return WithLive(hwnd, std::shared_ptr<ThreadQueue>(), [](WindowRecord& rec) { return rec.queue; });
}

HWND TopLevelAt(POINT p)
{
    TableLock lock(Table().mutex);
    for (HWND hwnd : Table().topLevel) {
        WindowRecord* rec = Table().FindLive(hwnd);
        if (rec && (rec->style & WS_VISIBLE) && !(rec->style & WS_MINIMIZE) && RectHas(rec->rect, p))
            return hwnd;
    }
    return nullptr;
}

UINT ButtonKey(int button)
{
    return button == RawInput::Right ? VK_RBUTTON : button == RawInput::Middle ? VK_MBUTTON : VK_LBUTTON;
}

UINT ButtonMessage(bool down, int button)
{
    if (button == RawInput::Right)
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (button == RawInput::Middle)
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
}

// The innermost MDI child that holds the window (the window itself included), or null.
HWND MdiChildOf(HWND hwnd)
{
    TableLock lock(Table().mutex);
    for (WindowRecord* rec = Table().FindLive(hwnd); rec && (rec->style & WS_CHILD); rec = Table().FindLive(rec->parent)) {
        if (rec->exStyle & WS_EX_MDICHILD)
            return rec->hwnd;
    }
    return nullptr;
}

// The visible, enabled window that the disabled window owns (a box or dialog it waits for)
// becomes the active one.
void ActivateOwnedPopup(HWND owner)
{
    const HWND popup = PopupWaitedFor(owner);
    if (popup && IsOwnWindow(popup))
        ActivateWindow(popup, WA_CLICKACTIVE, true);
}

// A press in an inactive window activates it (its top-level window and the MDI child it is
// in) unless the window answers WM_MOUSEACTIVATE otherwise. False when the press is eaten.
bool ActivateOnClick(HWND target, int hit, UINT message)
{
    const HWND top = TopLevelWindow(target);
    const ThreadQueue& queue = ThreadQueue::Current();
    const bool topInactive = queue.m_active != top || !queue.m_activeShown;
    const HWND mdiChild = MdiChildOf(target);
    const HWND mdiClient = mdiChild ? GetParent(mdiChild) : nullptr;
    const bool childInactive = mdiChild && reinterpret_cast<HWND>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0)) != mdiChild;
    if (!topInactive && !childInactive)
        return true;
    const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
    if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT)
        return answer == MA_NOACTIVATE;
    if (topInactive && IsWindow(top))
        ActivateWindow(top, WA_CLICKACTIVE, true);
    if (childInactive && IsWindow(mdiChild))
        SendMessage(mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(mdiChild), 0);
    return answer != MA_ACTIVATEANDEAT;
}

// Each ancestor of a child window hears of a button press in it, at the point in its own
// client co-ordinates, unless a window on the way asked not to tell.
void NotifyParents(HWND target, UINT message, POINT screen)
{
    HWND child = target;
    while (child && (GetWindowStyle(child) & WS_CHILD) && !(GetWindowExStyle(child) & WS_EX_NOPARENTNOTIFY)) {
        HWND parent = GetParent(child);
        if (!parent)
            break;
        POINT p = screen;
        ScreenToClient(parent, &p);
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0), MAKELPARAM(p.x, p.y));
        child = parent;
    }
}

// A second press of the same button on the same window and part, soon and close enough,
// is a double click.
UINT WithDoubleClick(HWND target, UINT message, bool client, POINT p)
{
    LastClick& last = t_lastClick;
    const DWORD now = MessageTime();
    const bool isDouble = last.hwnd == target && last.message == message && last.client == client &&
                          now - last.time <= GetDoubleClickTime() && std::abs(p.x - last.pt.x) <= 2 &&
                          std::abs(p.y - last.pt.y) <= 2;
    if (isDouble) {
        last = LastClick{};
        return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    last = LastClick{target, message, now, p, client};
    return message;
}

bool ConvertMouse(const RawInput& in, MSG& msg)
{
    const bool down = in.kind == Kind::MouseDown;
    const bool up = in.kind == Kind::MouseUp;
    if (down || up)
        SetThreadKey(ButtonKey(in.button), down);
    if (IsTracking()) {
        FeedTracking(in);
        return false;
    }
    const HWND capture = GetCapture();
    HWND target = capture;
    int hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(in.pt);
        if (!target || !IsOwnWindow(target))
            return false;
        if (!IsWindowEnabled(TopLevelWindow(target))) {
            // A modal loop has disabled the window: a press on it brings its box forward.
            if (down)
                ActivateOwnedPopup(TopLevelWindow(target));
            return false;
        }
        hit = int(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(in.pt.x, in.pt.y)));
        if (!IsWindow(target) || hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT)
            return false;
    }
    UINT message = in.kind == Kind::Wheel ? WM_MOUSEWHEEL : (down || up) ? ButtonMessage(down, in.button) : WM_MOUSEMOVE;
    if (!capture && in.kind != Kind::Wheel) {
        if (down) {
            if (!ActivateOnClick(target, hit, message) || !IsWindow(target))
                return false;
            NotifyParents(target, message, in.pt);
        }
        if (!IsWindow(target))
            return false;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
        if (!IsWindow(target))
            return false;
    }
    if (down)
        message = WithDoubleClick(target, message, hit == HTCLIENT, in.pt);
    msg = MSG{target, message, 0, 0, MessageTime(), in.pt};
    if (in.kind == Kind::Wheel) {
        msg.wParam = MAKEWPARAM(MouseKeyFlags(), in.wheel);
        msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
    } else if (hit == HTCLIENT) {
        POINT p = in.pt;
        ScreenToClient(target, &p);
        msg.wParam = MouseKeyFlags();
        msg.lParam = MAKELPARAM(p.x, p.y);
    } else {
        msg.message = message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        msg.wParam = WPARAM(hit);
        msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
    }
    return true;
}

bool ConvertKey(const RawInput& in, MSG& msg)
{
    const bool down = in.kind == Kind::KeyDown;
    const bool wasDown = ThreadKeyDown(in.key);
    SetThreadKey(in.key, down);
    if (IsTracking()) {
        FeedTracking(in);
        return false;
    }
    const HWND focus = GetFocus();
    const HWND target = focus ? focus : GetActiveWindow();
    if (!target)
        return false;
    const bool alt = ThreadKeyDown(VK_MENU) || in.key == VK_MENU;
    // Without a focus window the active window gets the keys as system keys.
    const bool system = !focus || (alt && !ThreadKeyDown(VK_CONTROL)) || in.key == VK_F10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const DWORD flags = 1u | (alt ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
    msg = MSG{target, message, WPARAM(in.key), LPARAM(flags), MessageTime(), LastMousePoint()};
    return true;
}

bool ConvertChar(const RawInput& in, MSG& msg)
{
    const HWND focus = GetFocus();
    if (!focus || IsTracking())
        return false;
    msg = MSG{focus, WM_CHAR, WPARAM(in.key), 1, MessageTime(), LastMousePoint()};
    return true;
}

bool Convert(const RawInput& in, MSG& msg)
{
    switch (in.kind) {
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::Wheel:
        return ConvertMouse(in, msg);
    case Kind::KeyDown:
    case Kind::KeyUp:
        return ConvertKey(in, msg);
    case Kind::Char:
        return ConvertChar(in, msg);
    case Kind::Activate:
        // A popup that is never active (a menu, a dropped list) may still get the desktop's
        // focus for a moment; its owner stays the active window.
        if (!IsOwnWindow(in.window) || (GetWindowExStyle(in.window) & WS_EX_NOACTIVATE))
            return false;
        if (IsWindowEnabled(in.window))
            ActivateWindow(in.window, WA_ACTIVE, in.raise);
        else
            ActivateOwnedPopup(in.window);  // the box it waits for takes the keyboard
        return false;
    case Kind::Deactivate:
        DeactivateFromDisplay(in.window, in.newForeground);
        return false;
    case Kind::Close:
        if (!IsOwnWindow(in.window))
            return false;
        msg = MSG{in.window, WM_SYSCOMMAND, SC_CLOSE, 0, MessageTime(), LastMousePoint()};
        return true;
    case Kind::Moved:
        if (IsOwnWindow(in.window))
            PlaceFromDesktop(in.window, in.rect, in.placement);
        return false;
    case Kind::Lost:
        if (IsOwnWindow(in.window))
            MarkComposeDirty(in.window);
        return false;
    }
    return false;
}

}  // namespace

void PostRawInput(const RawInput& input)
{
    std::shared_ptr<ThreadQueue> target;
    switch (input.kind) {
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::Wheel: {
        SetLastMousePoint(input.pt);
        if (input.kind == Kind::MouseDown || input.kind == Kind::MouseUp)
            SetAsyncKey(ButtonKey(input.button), input.kind == Kind::MouseDown);
        // While a button is held, the mouse stays with the window it was pressed on (the
        // desktop does the same), so a drag that leaves the window still reaches its thread.
        static std::mutex mutex;
        static HWND pressedOn = nullptr;
        HWND hwnd = ProcessCapture();
        {
            std::lock_guard lock(mutex);
            if (!hwnd)
                hwnd = pressedOn && IsWindow(pressedOn) ? pressedOn : TopLevelAt(input.pt);
            const bool anyHeld = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 || GetAsyncKeyState(VK_MBUTTON) < 0;
            pressedOn = anyHeld ? hwnd : nullptr;
        }
        target = QueueOfWindow(hwnd);
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
        SetAsyncKey(input.key, input.kind == Kind::KeyDown);
        target = QueueOfWindow(GetForegroundWindow());
        break;
    case Kind::Char:
        target = QueueOfWindow(GetForegroundWindow());
        break;
    default:
        target = QueueOfWindow(input.window);
        break;
    }
    if (target)
        target->PostInput(input);
}

bool TakeInput(ThreadQueue& queue, MSG& msg)
{
    RawInput input;
    bool consumed = false;
    while (queue.PopInput(input)) {
        if (Convert(input, msg))
            return true;
        consumed = true;
    }
    // Input handled without a message of its own (activation, tracking) still ends the wait,
    // so that loops see what it changed.
    if (consumed)
        msg = MSG{nullptr, WM_NULL, 0, 0, MessageTime(), LastMousePoint()};
    return consumed;
}
