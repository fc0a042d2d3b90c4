/*
 * Records chosen window messages in the order in which they reach the windows under test. Each
 * RecordingWnd passes its messages to a MessageLog under its own name, and the log drops those it
 * was not asked for. Windows hold the log by reference, so it must outlive them.
 */
#include "support/MessageRecorder.h"

#include <map>

// The parameters are kept as raw values. One that carries a pointer, such as the lParam of
// WM_CREATE, must not be followed after the message has been handled.
void MessageLog::Add(const std::string& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_wanted.count(message))
        m_entries.push_back(LoggedMessage{window, message, wParam, lParam});
}

std::vector<std::string> MessageLog::Names() const
{
    std::vector<std::string> out;
    for (const LoggedMessage& e : m_entries)
        out.push_back(e.window + " " + MessageName(e.message));
    return out;
}

// Returns copies in the order received, which stay valid after Clear.
std::vector<LoggedMessage> MessageLog::Of(UINT message) const
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& e : m_entries) {
        if (e.message == message)
            out.push_back(e);
    }
    return out;
}

std::string MessageLog::MessageName(UINT message)
{
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
    };
    auto it = names.find(message);
    // A message missing from the table still gets a usable name: WM_USER + 1 becomes "message
    // 1025".
    return it != names.end() ? it->second : "message " + std::to_string(message);
}

BOOL RecordingWnd::CreateTop(const RECT& rect, DWORD style, DWORD exStyle)
{
    return CreateEx(exStyle, nullptr, m_name.c_str(), style, rect, nullptr, 0);
}

BOOL RecordingWnd::CreateChild(CWnd* parent, const RECT& rect, UINT id, DWORD style, DWORD exStyle)
{
    return CreateEx(exStyle, nullptr, m_name.c_str(), style, rect, parent, id);
}

POINT RecordingWnd::Screen(int x, int y) const
{
    // ClientToScreen converts the point in place, so p starts as client coordinates and ends as
    // screen coordinates.
    POINT p{x, y};
    ClientToScreen(&p);
    return p;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before any handling, so messages sent to recording windows while this one is handled
    // come after it in the log, and a message that the handler swallows is recorded as well.
    m_log.Add(m_name, message, wParam, lParam);
    LRESULT result = 0;
    // `result` counts only when the handler returns true. If it sets 1 and returns false, the 1 is
    // dropped and CWnd's own result is returned.
    if (handler && handler(message, wParam, lParam, result))
        return result;
    return CWnd::WindowProc(message, wParam, lParam);
}
