/*
 * Carries out a press on a window's frame from button down to release. StartTracking turns the hit
 * code into a mode, fills the thread's single tracker and takes the capture; FeedTracking then
 * hands moves to Update, and a left release to Update and then Finish. Moving and sizing work from
 * the rectangle and point saved at the start and take effect at once, so cancelling only has to
 * put that rectangle back. Button and scroll bar presses also keep their pressed or tracking state
 * in the window's record, where Finish resets it.
 */
#include "ui/Tracking.h"

#include "ui/Capture.h"
#include "ui/Compose.h"
#include "ui/InputInternal.h"
#include "ui/Keyboard.h"
#include "ui/MessageLoop.h"
#include "ui/NonClient.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollBarLayout.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <algorithm>

namespace {

enum class Mode { None, Move, Size, Button, Scroll };

// Mode None means idle. The limits are filled only for Size; vertical, thumb and grab matter only
// for Scroll, and thumb stays false for a press on an arrow or beside the thumb.
struct Tracker {
    Mode mode = Mode::None;
    HWND hwnd = nullptr;
    int hit = HTNOWHERE;
    POINT start{};
    RECT startRect{};  // the window's rectangle in its parent's client area (screen: top-level)
    MINMAXINFO limits{};
    bool inside = false;  // a pushed caption button with the mouse still on it
    bool vertical = true;
    bool thumb = false;
    int grab = 0;  // where on the thumb it was taken
};

thread_local Tracker t_tracker;

WindowTable& Table()
{
    return WindowTable::Get();
}

// The hit test works from the window's corner, so its origin is taken off the screen point first.
// A window that is no longer live gives HTNOWHERE, which matches no button.
int FrameHitAt(HWND hwnd, POINT screen)
{
    return WithLive(hwnd, int(HTNOWHERE), [&](WindowRecord& rec) {
        const POINT o = Table().WindowOrigin(rec);
        return HitTestFrame(FrameOf(rec), rec.rect.right - rec.rect.left, rec.rect.bottom - rec.rect.top,
                            POINT{screen.x - o.x, screen.y - o.y});
    });
}

void SetPressed(HWND hwnd, int hit)
{
    const bool changed = WithLive(hwnd, false, [&](WindowRecord& rec) {
        if (rec.ncPressed == hit)
            return false;
        rec.ncPressed = hit;
        return true;
    });
    // Redrawn only on a change, so moving about within one button does not repaint the frame each
    // time.
    if (changed)
        RedrawFrame(hwnd);
}

// The bar's parts in screen co-ordinates and its state.
bool ScrollBarAt(HWND hwnd, bool vertical, ScrollBarParts& parts, ScrollBarState& state)
{
    return WithLive(hwnd, false, [&](WindowRecord& rec) {
        const FrameLayout f = FrameOf(rec);
        const POINT o = Table().WindowOrigin(rec);
        state = vertical ? rec.vscroll : rec.hscroll;
        // The frame layout is relative to the window; adding the origin lets the parts be compared
        // with screen mouse points.
        parts = LayoutScrollBar(RectOffset(vertical ? f.vscroll : f.hscroll, o.x, o.y), vertical, state, false);
        return true;
    });
}

// Writes only the tracking flag and position of the bar; its own pos stays as it was.
void SetScrollTracking(HWND hwnd, bool vertical, bool tracking, int trackPos)
{
    WithLive(hwnd, 0, [&](WindowRecord& rec) {
        ScrollBarState& s = vertical ? rec.vscroll : rec.hscroll;
        s.tracking = tracking;
        s.trackPos = trackPos;
        return 0;
    });
    RedrawFrame(hwnd);
}

void SendScroll(const Tracker& t, UINT code, int pos = 0)
{
    SendMessage(t.hwnd, t.vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

// False means there was nothing to work, and StartTracking then gives up the capture. An arrow or
// the space beside the thumb scrolls once, here; only a press on the thumb leaves something for
// later moves.
bool PressScrollBar(Tracker& t, POINT p)
{
    ScrollBarParts parts;
    ScrollBarState state;
    if (!ScrollBarAt(t.hwnd, t.vertical, parts, state))
        return false;
    const int along = t.vertical ? p.y : p.x;
    if (RectHas(parts.up, p)) {
        SendScroll(t, SB_LINEUP);
        return true;
    }
    if (RectHas(parts.down, p)) {
        SendScroll(t, SB_LINEDOWN);
        return true;
    }
    if (RectEmpty(parts.thumb))
        return false;
    const int thumbStart = t.vertical ? parts.thumb.top : parts.thumb.left;
    const int thumbEnd = t.vertical ? parts.thumb.bottom : parts.thumb.right;
    if (along < thumbStart) {
        SendScroll(t, SB_PAGEUP);
    } else if (along >= thumbEnd) {
        SendScroll(t, SB_PAGEDOWN);
    } else {
        t.thumb = true;
        // A thumb from 40 to 60 taken at 45 gives a grab of 5, so with the mouse at 75 DragThumb
        // asks for a thumb starting at 70.
        t.grab = along - thumbStart;
        SetScrollTracking(t.hwnd, t.vertical, true, state.pos);
    }
    return true;
}

void DragThumb(Tracker& t, POINT p)
{
    ScrollBarParts parts;
    ScrollBarState state;
    if (!ScrollBarAt(t.hwnd, t.vertical, parts, state))
        return;
    const int pos = ScrollPosForThumb(parts, state, (t.vertical ? p.y : p.x) - t.grab);
    // Many mouse points fall on the same position; the window hears only of changes.
    if (state.tracking && pos == state.trackPos)
        return;
    // Stored before sending, so that the bar's record already holds the new position while the
    // window handles the message.
    SetScrollTracking(t.hwnd, t.vertical, true, pos);
    SendScroll(t, SB_THUMBTRACK, pos);
}

// Works from the starting rectangle, not the current one, so hitting a limit leaves no error
// behind when the mouse comes back. With edges 100 and 300 and a minimum width of 150, dragging
// the left edge by 80 gives width 120, raised to 150, and so a left edge of 150.
RECT SizedRect(const Tracker& t, POINT p)
{
    const int dx = p.x - t.start.x, dy = p.y - t.start.y;
    RECT r = t.startRect;
    const bool left = t.hit == HTLEFT || t.hit == HTTOPLEFT || t.hit == HTBOTTOMLEFT;
    const bool right = t.hit == HTRIGHT || t.hit == HTTOPRIGHT || t.hit == HTBOTTOMRIGHT;
    const bool top = t.hit == HTTOP || t.hit == HTTOPLEFT || t.hit == HTTOPRIGHT;
    const bool bottom = t.hit == HTBOTTOM || t.hit == HTBOTTOMLEFT || t.hit == HTBOTTOMRIGHT;
    if (left)
        r.left += dx;
    if (right)
        r.right += dx;
    if (top)
        r.top += dy;
    if (bottom)
        r.bottom += dy;
    // The limits hold the edge that is not being dragged in place.
    const int width = std::clamp<int>(r.right - r.left, t.limits.ptMinTrackSize.x, std::max(t.limits.ptMinTrackSize.x, t.limits.ptMaxTrackSize.x));
    // std::clamp needs its lower bound not above its upper one; taking the larger of the two makes
    // the minimum win when the limits contradict each other.
    const int height = std::clamp<int>(r.bottom - r.top, t.limits.ptMinTrackSize.y, std::max(t.limits.ptMinTrackSize.y, t.limits.ptMaxTrackSize.y));
    if (left)
        r.left = r.right - width;
    else
        r.right = r.left + width;
    if (top)
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

void Place(HWND hwnd, const RECT& r)
{
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Update(Tracker& t, POINT p)
{
    switch (t.mode) {
    case Mode::Move:
        SetWindowPos(t.hwnd, nullptr, t.startRect.left + p.x - t.start.x, t.startRect.top + p.y - t.start.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case Mode::Size:
        Place(t.hwnd, SizedRect(t, p));
        break;
    case Mode::Button:
        // Sliding off the button lets it up and sliding back pushes it again; Finish acts only if
        // the last update found the mouse on it.
        t.inside = FrameHitAt(t.hwnd, p) == t.hit;
        SetPressed(t.hwnd, t.inside ? t.hit : HTNOWHERE);
        break;
    case Mode::Scroll:
        if (t.thumb)
            DragThumb(t, p);
        break;
    case Mode::None:
        break;
    }
}

// Ends tracking; the window hears what came of it only after the tracker is clear, so that it
// may start something new.
void Finish(bool cancelled, POINT p)
{
    Tracker t = t_tracker;
    t_tracker = Tracker{};
    if (GetCapture() == t.hwnd)
        ReleaseCapture();
    if (!IsWindow(t.hwnd))
        return;
    switch (t.mode) {
    case Mode::Move:
    case Mode::Size:
        // Update has already put the window in its final place, so only cancelling has work left.
        if (cancelled)
            Place(t.hwnd, t.startRect);
        break;
    case Mode::Button: {
        SetPressed(t.hwnd, HTNOWHERE);
        if (cancelled || !t.inside)
            break;
        const DWORD style = GetWindowStyle(t.hwnd);
        // StartTracking admits three buttons, so what is neither minimize nor maximize here is the
        // close button.
        UINT command = SC_CLOSE;
        if (t.hit == HTMINBUTTON)
            command = (style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
        else if (t.hit == HTMAXBUTTON)
            command = (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE;
        SendMessage(t.hwnd, WM_SYSCOMMAND, command, MAKELPARAM(p.x, p.y));
        break;
    }
    case Mode::Scroll:
        if (t.thumb) {
            // The last position is in the window's record, not in the tracker.
            const int pos = WithLive(t.hwnd, 0, [&](WindowRecord& rec) { return (t.vertical ? rec.vscroll : rec.hscroll).trackPos; });
            SetScrollTracking(t.hwnd, t.vertical, false, pos);
            if (!cancelled)
                SendScroll(t, SB_THUMBPOSITION, pos);
        }
        // Sent after arrow and page presses too, and also when cancelled.
        SendScroll(t, SB_ENDSCROLL);
        break;
    case Mode::None:
        break;
    }
}

}  // namespace

bool StartTracking(HWND hwnd, int hit, POINT screen)
{
    // The button must still be down: if its release has already been handled, nothing would come
    // to end the tracking.
    if (t_tracker.mode != Mode::None || !IsOwnWindow(hwnd) || !ThreadKeyDown(VK_LBUTTON))
        return false;
    Tracker t;
    t.hwnd = hwnd;
    t.hit = hit;
    t.start = screen;
    FrameLayout frame;
    DWORD style = 0;
    if (!WithLive(hwnd, false, [&](WindowRecord& rec) {
            t.startRect = rec.rect;
            frame = FrameOf(rec);
            style = rec.style;
            return true;
        }))
        return false;
    switch (hit) {
    case HTCAPTION:
        if (style & WS_MAXIMIZE)
            return false;
        t.mode = Mode::Move;
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        if (!frame.sizable)
            return false;
        t.mode = Mode::Size;
        t.limits = QueryMinMaxInfo(hwnd);
        break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        if ((hit == HTMINBUTTON && !frame.minEnabled) || (hit == HTMAXBUTTON && !frame.maxEnabled))
            return false;
        t.mode = Mode::Button;
        t.inside = true;
        break;
    case HTVSCROLL:
    case HTHSCROLL:
        t.mode = Mode::Scroll;
        t.vertical = hit == HTVSCROLL;
        break;
    default:
        return false;
    }
    if (!IsWindow(hwnd))
        return false;
    t_tracker = t;
    SetCapture(hwnd);
    if (t.mode == Mode::Button)
        SetPressed(hwnd, hit);
    // The thread's tracker is passed, not the local copy, because thumb and grab must last until
    // the next mouse event.
    if (t.mode == Mode::Scroll && !PressScrollBar(t_tracker, screen)) {
        t_tracker = Tracker{};
        ReleaseCapture();
        return false;
    }
    return true;
}

bool IsTracking()
{
    return t_tracker.mode != Mode::None;
}

void FeedTracking(const RawInput& input)
{
    if (!IsWindow(t_tracker.hwnd)) {
        Finish(true, input.pt);
        return;
    }
    switch (input.kind) {
    case RawInput::Kind::KeyDown:
        if (input.key == VK_ESCAPE)
            Finish(true, LastMousePoint());
        break;
    case RawInput::Kind::MouseMove:
        Update(t_tracker, input.pt);
        break;
    case RawInput::Kind::MouseUp:
        if (input.button == RawInput::Left) {
            // Brings the rectangle, thumb or pushed state up to the release point before Finish
            // acts on it.
            Update(t_tracker, input.pt);
            Finish(false, input.pt);
        }
        break;
    default:
        break;
    }
}
