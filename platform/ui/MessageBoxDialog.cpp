/*
 * Builds a message box as a modal dialog whose controls are made in code, and returns the id of
 * the button that ended it. ShowMessageBoxDialog runs the dialog; OnInitDialog measures the text,
 * lays out icon, label and buttons around it and sizes the window to fit; OnCommand ends it.
 * ButtonsOf serves both the layout and the check of a click, so the buttons shown and the answers
 * accepted stay the same set.
 */
#include "ui/MessageBoxDialog.h"

#include "gfx/DC.h"
#include "ui/AdjustWindowRect.h"
#include "ui/Button.h"
#include "ui/ClientDC.h"
#include "ui/ControlLook.h"
#include "ui/Cursor.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 6;
constexpr int kMaxTextWidth = 420;

// It has no controls, and its size does not matter, since OnInitDialog sets the real one. The
// dialog is given its address, so it has to outlive the box.
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 100, 40, "", "MS Sans Serif", 8, {}};

// Each id is both the control's id and the answer returned. The order is the order on screen,
// which the default button's index counts along.
std::vector<std::pair<int, const char*>> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Null means no icon, and the layout then gives the text the icon's column too.
LPCTSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

class MessageBoxDialog : public CDialog {
public:
    MessageBoxDialog(HWND owner, const char* text, const char* caption, UINT type)
        : m_text(text), m_caption(caption), m_type(type)
    {
        InitModalIndirect(&kTemplate, CWnd::FromHandle(owner));
    }

protected:
    BOOL OnInitDialog() override
    {
        SetWindowText(m_caption);
        const std::vector<std::pair<int, const char*>> buttons = ButtonsOf(m_type);
        LPCTSTR icon = IconOf(m_type);
        // The text's room: as wide as it needs, up to a limit, then wrapped.
        CClientDC measure(nullptr);
        measure.SelectObject(reinterpret_cast<HGDIOBJ>(Look::GuiFont()));
        RECT text{0, 0, kMaxTextWidth, 0};
        // DT_CALCRECT draws nothing; it changes the rectangle to the size the wrapped text needs.
        measure.DrawText(m_text, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        const int textLeft = icon ? kMargin + kIcon + kMargin : kMargin;
        const int textHeight = std::max<int>(text.bottom - text.top, icon ? kIcon : 0);
        const int rowWidth = int(buttons.size()) * kButtonWidth + int(buttons.size() - 1) * kGap;
        // The widest need wins. With an icon, text 100 wide and three buttons, the text needs 56 +
        // 100 + 12 = 168 and the buttons 237 + 24 = 261, so the client area is 261 wide.
        const int width = std::max({textLeft + int(text.right - text.left) + kMargin, rowWidth + 2 * kMargin, 160});
        const int buttonTop = kMargin + textHeight + 16;
        const int height = buttonTop + kButtonHeight + kMargin;

        if (icon) {
            auto* picture = new CStatic;
            picture->m_autoDelete = true;
            if (picture->Create("", WS_CHILD | WS_VISIBLE | SS_ICON, RECT{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon}, this, 20))
                picture->SetIcon(LoadIcon(nullptr, icon));
        }
        auto* label = new CStatic;
        label->m_autoDelete = true;
        // Text shorter than the icon is centred beside it: 13 pixels against 32 start at 12 + 9 =
        // 21. Taller text starts at the margin.
        const int labelTop = kMargin + std::max(0, (textHeight - int(text.bottom - text.top)) / 2);
        label->Create(m_text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      RECT{textLeft, labelTop, width - kMargin, labelTop + int(text.bottom - text.top)}, this, 0xFFFF);
        // MB_DEFBUTTON3 gives 0x200 >> 8 = 2. On a box with two buttons that is held to 1, the
        // last one.
        const int defaultIndex = std::min<int>(int((m_type & MB_DEFMASK) >> 8), int(buttons.size()) - 1);
        int x = (width - rowWidth) / 2;
        HWND first = nullptr;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto* button = new CButton;
            button->m_autoDelete = true;
            const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (int(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            if (button->Create(buttons[i].second, style, RECT{x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight}, this,
                               UINT(buttons[i].first))) {
                if (int(i) == defaultIndex)
                    first = button->m_hWnd;
            }
            x += kButtonWidth + kGap;
        }
        RECT window{0, 0, width, height};
        // Width and height so far are the client area's; this adds the caption and frame.
        AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
        SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Must follow the sizing, as the centre depends on the final size.
        CenterWindow();
        if (first) {
            SetDefID(UINT(::GetDlgCtrlID(first)));
            ::SetFocus(first);
        }
        // FALSE tells the dialog code that the focus has been set here, so it does not move it to
        // another control.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int id = LOWORD(wParam);
        // Other notifications from the controls go to the base class.
        if (HIWORD(wParam) != BN_CLICKED)
            return CDialog::OnCommand(wParam, lParam);
        // A click on a button of this box ends it with that button's id. In a lone OK box IDCANCEL
        // matches nothing here and goes on to the test below, which answers IDOK.
        for (const auto& [answer, label] : ButtonsOf(m_type)) {
            if (answer == id) {
                EndDialog(id);
                return TRUE;
            }
        }
        // Escape and the close box leave a box only when it has a way out: Cancel, or a lone OK.
        const UINT kind = m_type & MB_TYPEMASK;
        if (id == IDCANCEL && kind != MB_YESNO && kind != MB_ABORTRETRYIGNORE)
            EndDialog(MessageBoxEscapeAnswer(m_type));
        // A command that ended nothing still counts as handled, so the base class never sees it.
        // That is what keeps a Yes/No box open on Escape.
        return TRUE;
    }

private:
    CString m_text;
    CString m_caption;
    UINT m_type;
};

}  // namespace

int ShowMessageBoxDialog(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    MessageBoxDialog box(owner, text ? text : "", caption ? caption : "", type);
    // Blocks until the box ends. The button ids run from 1 to 7, so a negative result cannot be
    // mistaken for a choice.
    const INT_PTR result = box.DoModal();
    // A box whose window was taken away answers as with Escape.
    return result < 0 ? MessageBoxEscapeAnswer(type) : int(result);
}
