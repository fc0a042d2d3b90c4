// Control: the behaviour behind one control window (a button, an edit, a list ...), what a
// window class's procedure is elsewhere. It lives in a per-thread table by window handle, not
// in the C++ object, so that a dialog's control keeps its state when the program puts an
// object of its own on the window (SubclassDlgItem). CControlWnd and its subclasses pass
// their default handling here.
#pragma once

#include "base/String.h"
#include "ui/DialogMessages.h"

#include <functional>
#include <memory>

struct HFONT__;
typedef HFONT__* HFONT;
class CDC;

// Frame parts a control draws itself in the common look instead of the window manager's frame:
// CControlWnd moves WS_BORDER, the edge styles and the scroll-bar styles to these bits.
constexpr DWORD WS_EX_FLATBORDER = 0x10000000;
constexpr DWORD WS_EX_FLATVSCROLL = 0x20000000;
constexpr DWORD WS_EX_FLATHSCROLL = 0x40000000;

class Control {
public:
    virtual ~Control() = default;

    // The window's class name ("Button", "Edit" ...), as GetClassName gives it.
    virtual const char* ClassName() const = 0;
    // The message's default handling. What a kind leaves alone goes to HandleCommon.
    virtual LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    HWND Handle() const { return m_hwnd; }
    HFONT Font() const { return m_font; }
    DWORD Style() const;
    DWORD ExStyle() const;
    bool HasBorder() const { return (ExStyle() & WS_EX_FLATBORDER) != 0; }
    // The width of the sunken edge the control draws round itself: 0 without a border.
    int EdgeWidth() const;
    // The window text (WM_GETTEXT).
    CString Text() const;
    UINT Id() const;

protected:
    // Font, enabling, text and background handling every control shares; the rest goes to
    // DefWindowProc.
    LRESULT HandleCommon(UINT message, WPARAM wParam, LPARAM lParam);

    // WM_COMMAND to the parent with this control's id and handle. When the parent leaves it
    // unhandled, its ON_CONTROL entries are looked up (see ControlMessageMap.h).
    void Notify(WORD code);
    // WM_NOTIFY to the parent; the header's sender fields are filled in.
    LRESULT NotifyParent(NMHDR& header);
    // Selects the control's font into dc.
    void SelectFont(CDC& dc) const;
    // Runs draw between BeginPaint and EndPaint, with the control's font selected, the text
    // drawn transparently, and the client rectangle.
    void PaintClient(const std::function<void(CDC& dc, const RECT& client)>& draw);
    bool HasFocus() const;
    bool IsEnabled() const;
    void Redraw() const;

private:
    friend LRESULT CallControl(HWND, const char*, UINT, WPARAM, LPARAM);
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
};

// The control behind a window, or null. The result stays valid while the caller holds it,
// even if the window is destroyed meanwhile.
std::shared_ptr<Control> FindControl(HWND hwnd);
template <typename T>
std::shared_ptr<T> FindControlOf(HWND hwnd)
{
    return std::dynamic_pointer_cast<T>(FindControl(hwnd));
}

// The default procedure of a control window of this class: the control is made on the
// window's first message and forgotten after WM_NCDESTROY. Unknown classes get DefWindowProc.
LRESULT CallControl(HWND hwnd, const char* className, UINT message, WPARAM wParam, LPARAM lParam);

// A new control of a class ("BUTTON", "Edit", "msctls_progress32" ...; without regard to case);
// null for a class nobody knows.
std::shared_ptr<Control> MakeControl(const char* className);

// The window's class name: a control's class, "#32770" for dialogs, "" for other windows.
int GetClassName(HWND hwnd, LPTSTR buffer, int size);
