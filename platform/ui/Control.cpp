/*
 * Messages for a control window enter through CallControl, which finds or makes the Control kept
 * for that handle on the calling thread and hands the message to its Proc. HandleCommon takes what
 * a Proc passes on and gives the rest to DefWindowProc. The remaining helpers read style, id, text
 * and focus from the window itself, so the object holds no copies that could go stale. The font is
 * the exception: HandleCommon stores it and painting selects it.
 */
#include "ui/Control.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/ControlMessageMap.h"
#include "ui/Dialog.h"
#include "ui/Paint.h"
#include "ui/Wnd.h"
#include "ui/WindowText.h"

#include <cstring>
#include <unordered_map>

namespace {

// Controls live on their window's thread, so each thread keeps its own table.
thread_local std::unordered_map<HWND, std::shared_ptr<Control>> t_controls;

}  // namespace

std::shared_ptr<Control> FindControl(HWND hwnd)
{
    auto it = t_controls.find(hwnd);
    return it == t_controls.end() ? nullptr : it->second;
}

LRESULT CallControl(HWND hwnd, const char* className, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Control> control = FindControl(hwnd);
    // WM_NCDESTROY must not make a control just to erase it again, and a handle that is no longer
    // a window must not gain an entry that no later message would remove.
    if (!control && message != WM_NCDESTROY && IsWindow(hwnd)) {
        control = MakeControl(className);
        if (control) {
            // Handle and font are set before Proc runs for the first time, since the helpers work
            // through m_hwnd.
            control->m_hwnd = hwnd;
            control->m_font = Look::GuiFont();
            t_controls[hwnd] = control;
        }
    }
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The local shared_ptr keeps the object alive if the handler destroys its own window: the
    // nested WM_NCDESTROY then erases the table entry while this Proc is still running.
    const LRESULT result = control->Proc(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        t_controls.erase(hwnd);
    return result;
}

DWORD Control::Style() const
{
    return DWORD(GetWindowStyle(m_hwnd));
}

DWORD Control::ExStyle() const
{
    return DWORD(GetWindowExStyle(m_hwnd));
}

int Control::EdgeWidth() const
{
    return HasBorder() ? Look::kFieldEdge : 0;
}

CString Control::Text() const
{
    return WindowTextOf(m_hwnd);
}

UINT Control::Id() const
{
    return UINT(GetDlgCtrlID(m_hwnd));
}

LRESULT Control::HandleCommon(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // A null font handle means a return to the shared GUI font. The low word of lParam says
        // whether to repaint at once.
        m_font = wParam ? reinterpret_cast<HFONT>(wParam) : Look::GuiFont();
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // controls paint all of themselves
    case WM_SETTEXT: {
        const LRESULT done = DefWindowProc(m_hwnd, message, wParam, lParam);
        Redraw();
        return done;
    }
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
}

void Control::Notify(WORD code)
{
    const HWND self = m_hwnd;
    const HWND parent = GetParent(self);
    if (!parent)
        return;
    // Both parameters are worked out before sending, because the parent's handler may destroy this
    // control; nothing after the send reads a member.
    const WPARAM wParam = MAKEWPARAM(Id(), code);
    const LPARAM lParam = reinterpret_cast<LPARAM>(self);
    if (!SendMessage(parent, WM_COMMAND, wParam, lParam))
        RouteControlCommand(CWnd::FromHandle(parent), wParam, lParam);
}

LRESULT Control::NotifyParent(NMHDR& header)
{
    header.hwndFrom = m_hwnd;
    header.idFrom = Id();
    const HWND parent = GetParent(m_hwnd);
    if (!parent)
        return 0;
    LRESULT result = SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    // A parent of our own dialog family routes WM_NOTIFY itself; for other windows the
    // notification entries are looked up here.
    if (CWnd* wnd = CWnd::FromHandle(parent); wnd && !IsDialogWindow(parent))
        RouteNotify(wnd, header.idFrom, reinterpret_cast<LPARAM>(&header), &result);
    return result;
}

void Control::SelectFont(CDC& dc) const
{
    dc.SelectObject(reinterpret_cast<HGDIOBJ>(m_font ? m_font : Look::GuiFont()));
}

void Control::PaintClient(const std::function<void(CDC&, const RECT&)>& draw)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(m_hwnd, &paint);
    // Without a CDC the drawing is skipped, yet a BeginPaint that gave a handle is still matched
    // by EndPaint.
    if (CDC* dc = CDC::FromHandle(hdc)) {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        SelectFont(*dc);
        dc->SetBkMode(TRANSPARENT);
        draw(*dc, client);
    }
    if (hdc)
        EndPaint(m_hwnd, &paint);
}

bool Control::HasFocus() const
{
    return GetFocus() == m_hwnd;
}

bool Control::IsEnabled() const
{
    return IsWindowEnabled(m_hwnd) != FALSE;
}

void Control::Redraw() const
{
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

int GetClassName(HWND hwnd, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const char* name = "";
    if (std::shared_ptr<Control> control = FindControl(hwnd))
        name = control->ClassName();
    else if (IsDialogWindow(hwnd))
        name = "#32770";
    // One byte is kept for the terminator: "Button" into a buffer of 4 gives "But" and returns 3.
    const int n = std::min<int>(int(std::strlen(name)), size - 1);
    std::memcpy(buffer, name, std::size_t(n));
    buffer[n] = '\0';
    return n;
}
