// The default handling of messages: what a window does with a message its class leaves alone.
#include "display/Display.h"
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "ui/Activation.h"
#include "ui/ActivationInternal.h"
#include "ui/Capture.h"
#include "ui/Compose.h"
#include "ui/Cursor.h"
#include "ui/FramePainter.h"
#include "ui/Keyboard.h"
#include "ui/MessageLoop.h"
#include "ui/NonClient.h"
#include "ui/Paint.h"
#include "ui/ScrollBar.h"
#include "ui/Tracking.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <algorithm>
#include <cstring>

namespace {

WindowTable& Table()
{
    return WindowTable::Get();
}

// Mouse messages pack signed screen coordinates into lParam, so points are unpacked here in one
// place for hit testing and tracking.
CPoint ScreenPoint(LPARAM lParam)
{
    return CPoint::FromLParam(lParam);
}

// The frame test works relative to the window's own corner, so the origin is subtracted first: a
// pointer at (110, 55) over a window at (100, 50) is tested as (10, 5). A window that is gone
// answers HTNOWHERE.
LRESULT HitTest(HWND hwnd, LPARAM lParam)
{
    const POINT p = ScreenPoint(lParam);
    return WithLive(hwnd, LRESULT(HTNOWHERE), [&](WindowRecord& rec) {
        const POINT o = Table().WindowOrigin(rec);
        return LRESULT(HitTestFrame(FrameOf(rec), rec.rect.right - rec.rect.left, rec.rect.bottom - rec.rect.top,
                                    POINT{p.x - o.x, p.y - o.y}));
    });
}

LPCTSTR CursorFor(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The parent has the first say; it leaves the cursor of a child window to the child.
    if (HWND parent = (GetWindowStyle(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr) {
        if (SendMessage(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    }
    // A parent asked by its child gets here with wParam still naming the child. Answering FALSE
    // sends the decision back down, and the child goes on to choose its own cursor.
    if (reinterpret_cast<HWND>(wParam) != hwnd)
        return FALSE;
    // Hit codes can be negative, and LOWORD is unsigned; the cast to short turns 0xFFFF back into
    // -1.
    const int hit = short(LOWORD(lParam));
    HCURSOR own = WithLive(hwnd, HCURSOR(nullptr), [](WindowRecord& rec) { return reinterpret_cast<HCURSOR>(rec.cursor); });
    // The window's own cursor counts only over the client area. On the frame, or when the window
    // has none, the hit code selects a sizing cursor or the arrow.
    SetCursor(hit == HTCLIENT && own ? own : LoadCursor(nullptr, CursorFor(hit)));
    return TRUE;
}

// Returns 1 only when the background was really filled. CLR_INVALID stands for no background
// colour, and it also remains in place when the window is gone, so both cases answer 0.
LRESULT EraseBackground(HWND hwnd, WPARAM wParam)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    COLORREF colour = CLR_INVALID;
    RECT client{};
    WithLive(hwnd, 0, [&](WindowRecord& rec) {
        colour = rec.background;
        client = Table().ClientRect(rec);
        return 0;
    });
    if (!dc || colour == CLR_INVALID)
        return 0;
    dc->FillSolidRect(&client, colour);
    return 1;
}

void Activated(HWND hwnd, WPARAM wParam)
{
    // A nonzero high word means the window is minimized, and then it takes no focus.
    if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) || ActivationKeepsFocus())
        return;
    // Focus already on the window or inside it is left alone; otherwise activating a window would
    // pull the focus off the control that has it.
    HWND focus = GetFocus();
    if (!focus || !IsSelfOrDescendant(focus, hwnd))
        SetFocus(hwnd);
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of a system command carry extra information and must be masked off: 0xF012
    // still selects SC_MOVE (0xF010).
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        // Closing goes through WM_CLOSE, so a window's own handler can refuse or ask first;
        // destruction happens only in the default answer to that message.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_MOVE:
    case SC_SIZE: {
        // Only with the mouse: the window follows it while the button is held.
        POINT p{};
        GetCursorPos(&p);
        StartTracking(hwnd, (wParam & 0xFFF0) == SC_MOVE ? HTCAPTION : HTBOTTOMRIGHT, p);
        break;
    }
    default:
        break;
    }
    (void)lParam;
    return 0;
}

// A double click on the system menu closes the window. On the caption, the minimized state is
// tested before the maximize box, so a minimized window is restored rather than maximized; a
// window with neither ignores it.
LRESULT NcDoubleClick(HWND hwnd, WPARAM hit, LPARAM lParam)
{
    const DWORD style = GetWindowStyle(hwnd);
    // On buttons and scroll bars the second press of a double click is a press like the first.
    if (hit != HTCAPTION && hit != HTSYSMENU)
        StartTracking(hwnd, int(hit), ScreenPoint(lParam));
    else if (hit == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (hit == HTCAPTION && (style & WS_MINIMIZE))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    else if (hit == HTCAPTION && (style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
    return 0;
}

LRESULT Wheel(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A window with a vertical scroll bar scrolls three lines a notch; others pass it up.
    if (GetWindowStyle(hwnd) & WS_VSCROLL) {
        // The wheel distance is signed, hence the cast to short. A value of -240 is -2 notches
        // with a WHEEL_DELTA of 120 and sends six SB_LINEDOWN.
        const int notches = short(HIWORD(wParam)) / WHEEL_DELTA;
        // A scroll handler may destroy the window, so it is tested again before each message.
        for (int i = 0; i < std::abs(notches) * 3 && IsWindow(hwnd); ++i)
            SendMessage(hwnd, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        if (notches && IsWindow(hwnd))
            SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
        return 0;
    }
    if (HWND parent = (GetWindowStyle(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr)
        return SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam);
    return 0;
}

LRESULT SetText(HWND hwnd, LPARAM lParam)
{
    bool topLevel = false;
    CString text;
    // The text and the top-level flag are copied out, so the redraw and the title change run after
    // the record has been updated and released. A null pointer sets an empty text.
    const LRESULT ok = WithLive(hwnd, LRESULT(FALSE), [&](WindowRecord& rec) {
        rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        text = rec.text;
        topLevel = !(rec.style & WS_CHILD);
        return LRESULT(TRUE);
    });
    if (ok) {
        RedrawFrame(hwnd);
        if (topLevel)
            GetDisplay().SetSurfaceTitle(hwnd, text.c_str());
    }
    return ok;
}

// Serves both reading and setting: the answer is the icon held on entry, which is the current one
// for WM_GETICON and the replaced one for WM_SETICON. A kind other than ICON_BIG means the small
// icon.
LRESULT Icon(HWND hwnd, UINT message, WPARAM kind, LPARAM lParam)
{
    HICON previous = nullptr;
    WithLive(hwnd, 0, [&](WindowRecord& rec) {
        HICON__*& slot = kind == ICON_BIG ? rec.iconBig : rec.iconSmall;
        previous = slot;
        if (message == WM_SETICON)
            slot = reinterpret_cast<HICON>(lParam);
        return 0;
    });
    if (message == WM_SETICON)
        RedrawFrame(hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLOREDIT: {
        // Reflected to the edit, which may choose its own colours.
        const auto edit = reinterpret_cast<HWND>(lParam);
        return edit && edit != hwnd && IsWindow(edit) ? SendMessage(edit, OCM_CTLCOLOREDIT, wParam, lParam) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Even with nothing to draw, the pair is needed: it marks the area as painted, so that
        // WM_PAINT does not keep coming back.
        if (BeginPaint(hwnd, &paint))
            EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, wParam);
    case WM_NCPAINT:
        PaintFrame(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // The state is stored before the redraw because the frame is painted from the record. TRUE
        // lets the change of activation go ahead.
        WithLive(hwnd, 0, [&](WindowRecord& rec) { rec.ncActive = wParam != 0; return 0; });
        RedrawFrame(hwnd);
        return TRUE;
    case WM_ACTIVATE:
        Activated(hwnd, wParam);
        return 0;
    case WM_NCHITTEST:
        return HitTest(hwnd, lParam);
    case WM_SETCURSOR:
        return SetCursorFor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if (HWND parent = (GetWindowStyle(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr) {
            // The question climbs from child to parent, and a nonzero answer from above wins.
            if (LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_NCLBUTTONDOWN:
        StartTracking(hwnd, int(wParam), ScreenPoint(lParam));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        return NcDoubleClick(hwnd, wParam, lParam);
    case WM_SYSCOMMAND:
        return SysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // The key state is negative while Alt is held. The command goes to the top-level window
        // because the focus is often in a child control.
        if (wParam == VK_F4 && (GetKeyState(VK_MENU) < 0))
            SendMessage(TopLevelWindow(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_MOUSEWHEEL:
        return Wheel(hwnd, wParam, lParam);
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETTEXT:
        return SetText(hwnd, lParam);
    case WM_GETTEXT:
        return WithLive(hwnd, LRESULT(0), [&](WindowRecord& rec) {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0)
                return LRESULT(0);
            // wParam counts the terminator: a buffer of 5 receives "Kest" from "Kestrel" and
            // returns 4. The zero size was turned away above, so wParam - 1 cannot wrap.
            const size_t n = std::min<size_t>(size_t(rec.text.GetLength()), wParam - 1);
            std::memcpy(buffer, rec.text.c_str(), n);
            buffer[n] = '\0';
            return LRESULT(n);
        });
    case WM_GETTEXTLENGTH:
        // The length leaves out the terminator, so a caller must allocate one character more for
        // WM_GETTEXT.
        return WithLive(hwnd, LRESULT(0), [](WindowRecord& rec) { return LRESULT(rec.text.GetLength()); });
    case WM_SETICON:
    case WM_GETICON:
        return Icon(hwnd, message, wParam, lParam);
    default:
        return 0;
    }
}
