/*
 * Runs a button window: one message procedure turns mouse, keyboard and BM_ messages into a check
 * value, a pressed look and a note of whether mouse or space key holds the press, and the painting
 * reads these. A mouse press follows the pointer under capture and becomes a click if released
 * over the button; a space press becomes one when the key comes up. Click changes the check of the
 * automatic types before it notifies the parent, so the parent's handler reads the new value.
 * Losing the focus or the capture drops a press without a click.
 */
#include "ui/ButtonControl.h"

#include "gfx/DC.h"
#include "ui/Button.h"
#include "ui/Capture.h"
#include "ui/ControlLook.h"
#include "ui/ControlWnd.h"
#include "ui/DialogManager.h"
#include "ui/Keyboard.h"
#include "ui/WindowInternal.h"

#include <algorithm>

bool ButtonControl::IsPushType() const
{
    const DWORD t = Type();
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW;
}

bool ButtonControl::IsRadio() const
{
    return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
}

bool ButtonControl::IsCheck() const
{
    const DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

UINT ButtonControl::DlgCode() const
{
    switch (Type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

void ButtonControl::Press(bool pressed)
{
    // Mouse moves call this over and over during a press, so an unchanged state must not cause a
    // repaint.
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Redraw();
}

void ButtonControl::SetCheck(int check)
{
    // Two-state types take any nonzero value as checked: 2 becomes 1 for BS_AUTOCHECKBOX but stays
    // 2 for BS_3STATE, where 7 is clamped to 2.
    if (IsRadio() || Type() == BS_CHECKBOX || Type() == BS_AUTOCHECKBOX)
        check = check ? 1 : 0;
    check = std::clamp(check, 0, 2);
    if (check == m_check)
        return;
    m_check = check;
    Redraw();
}

void ButtonControl::Click()
{
    switch (Type()) {
    case BS_AUTOCHECKBOX: SetCheck(m_check ? 0 : 1); break;
    // Steps from unchecked to checked to indeterminate and back: 0, 1, 2, 0.
    case BS_AUTO3STATE: SetCheck((m_check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        // Checking one button of a group clears the others; a button already checked still
        // reports its click.
        for (HWND other : GetDlgGroupItems(Handle())) {
            // The dialog code is asked first because the low style bits mean something else in
            // other kinds of control; a value of 9 there need not be a radio button.
            if (other != Handle() && (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                (GetWindowStyle(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SetCheck(1);
        break;
    default: break;
    }
    // Comes last, as the parent's handler may destroy this button; nothing after it touches the
    // control.
    Notify(BN_CLICKED);
}

LRESULT ButtonControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    switch (message) {
    case WM_GETDLGCODE:
        return DlgCode();
    case WM_NCHITTEST:
        // A group box lets the mouse through, so that the controls inside its frame can be
        // reached.
        if (Type() == BS_GROUPBOX)
            return HTTRANSPARENT;
        return HTCLIENT;
    case BM_GETCHECK:
        return (IsCheck() || IsRadio() || (Style() & BS_PUSHLIKE)) ? m_check : 0;
    case BM_SETCHECK:
        if (IsCheck() || IsRadio())
            SetCheck(int(wParam));
        return 0;
    case BM_GETSTATE:
        // The parts share one number without overlap: checked, pushed and focused gives 1 + 4 + 8
        // = 13.
        return m_check | (m_pressed ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        Press(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        ModifyWindowStyle(self, BS_TYPEMASK, DWORD(wParam) & BS_TYPEMASK);
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case BM_SETIMAGE: {
        // Bitmap and icon are kept apart, so setting one leaves the other in place; with both set,
        // painting takes the icon.
        LRESULT previous = 0;
        if (wParam == IMAGE_BITMAP) {
            previous = reinterpret_cast<LRESULT>(m_bitmap);
            m_bitmap = reinterpret_cast<HBITMAP__*>(lParam);
        } else if (wParam == IMAGE_ICON) {
            previous = reinterpret_cast<LRESULT>(m_icon);
            m_icon = reinterpret_cast<HICON__*>(lParam);
        }
        Redraw();
        return previous;
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_bitmap)
               : wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_icon) : 0;
    case BM_CLICK:
        if (!IsEnabled() || Type() == BS_GROUPBOX)
            return 0;
        // The button is up again before the click is reported, so a handler that opens a box does
        // not leave it looking pressed.
        Press(true);
        Press(false);
        Click();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Type() == BS_GROUPBOX)
            return 0;
        if (IsRadio() || Type() == BS_OWNERDRAW || (Style() & BS_NOTIFY))
            Notify(BN_DOUBLECLICKED);
        if (!IsWindow(self))
            return 0;
        // The second press of a quick pair arrives as a double click instead of WM_LBUTTONDOWN, so
        // it must start a press too, or every other quick click would be lost.
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Type() == BS_GROUPBOX)
            return 0;
        SetFocus(self);
        // Moving the focus runs other windows' handlers, which may destroy this button or take the
        // focus elsewhere; no press begins then.
        if (!IsWindow(self) || GetFocus() != self)
            return 0;
        // Capture keeps the moves and the release coming here after the pointer has left the
        // button.
        SetCapture(self);
        m_mouseDown = true;
        Press(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_mouseDown) {
            RECT client{};
            GetClientRect(self, &client);
            // Under capture the pointer may be left of or above the button, so the halves are read
            // as signed: 0xFFFB is -5, not 65531.
            const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
            Press(CRect(client).PtInRect(p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_mouseDown) {
            // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for
            // a lost capture. The pressed look tells whether the pointer was last over the button,
            // so it is read before Press(false) resets it.
            m_mouseDown = false;
            const bool inside = m_pressed;
            Press(false);
            ReleaseCapture();
            if (inside)
                Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture during a press: the press is dropped and no click
        // follows.
        if (m_mouseDown && reinterpret_cast<HWND>(lParam) != self) {
            m_mouseDown = false;
            Press(false);
        }
        return 0;
    case WM_KEYDOWN:
        // Key repeat sends this again while space is held, which changes nothing; a press already
        // held by the mouse keeps the key out.
        if (wParam == VK_SPACE && Type() != BS_GROUPBOX && !m_mouseDown) {
            m_spaceDown = true;
            Press(true);
        }
        return 0;
    case WM_KEYUP:
        // Without a key-down seen here, as when the focus arrives with space already held, the
        // release is no click.
        if (wParam == VK_SPACE && m_spaceDown) {
            m_spaceDown = false;
            Press(false);
            Click();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const bool gained = message == WM_SETFOCUS;
        // A press cannot outlast the focus, so it ends here without a click; as on release,
        // m_mouseDown is cleared before the capture goes.
        if (!gained && (m_spaceDown || m_mouseDown)) {
            m_spaceDown = false;
            if (m_mouseDown) {
                m_mouseDown = false;
                ReleaseCapture();
            }
            Press(false);
        }
        Redraw();
        // The dialog's default button shows as such only while no other push button has
        // the focus.
        if (IsPushType()) {
            if (HWND parent = GetParent(self)) {
                // The answer has DC_HASDEFID in its high word when there is a default button and
                // that button's id in the low word.
                const LRESULT def = SendMessage(parent, DM_GETDEFID, 0, 0);
                if (HIWORD(def) == DC_HASDEFID)
                    if (HWND button = GetDlgItem(parent, LOWORD(def)); button && button != self)
                        InvalidateRect(button, nullptr, FALSE);
            }
        }
        if (Style() & BS_NOTIFY)
            Notify(gained ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

bool ButtonControl::ShowsAsDefault() const
{
    // The focused push button takes over the default look. A default button without the focus
    // keeps it while the focus is, say, in an edit field, and loses it while a sibling that
    // reports itself as a push button has the focus.
    if (HasFocus())
        return true;
    if (Type() != BS_DEFPUSHBUTTON)
        return false;
    const HWND focus = GetFocus();
    if (!focus || GetParent(focus) != GetParent(Handle()))
        return true;
    return !(SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

void ButtonControl::Paint()
{
    // The push-like flag counts for check and radio types alone; owner-drawn buttons and group
    // boxes are sorted out before it is looked at.
    PaintClient([&](CDC& dc, const RECT& client) {
        if (Type() == BS_OWNERDRAW)
            PaintOwner(dc, client);
        else if (Type() == BS_GROUPBOX)
            PaintGroup(dc, client);
        else if (IsCheck() || IsRadio())
            (Style() & BS_PUSHLIKE) ? PaintPush(dc, client) : PaintCheck(dc, client);
        else
            PaintPush(dc, client);
    });
}

void ButtonControl::DrawLabel(CDC& dc, RECT area, UINT format, bool enabled)
{
    const CString text = Text();
    if (text.IsEmpty())
        return;
    if (Style() & BS_MULTILINE) {
        RECT measure = area;
        // DT_VCENTER works for single lines only, so wrapped text is measured and its top moved
        // down by half the spare height: 26 pixels of text in 40 start 7 lower. Text too tall for
        // the area starts at its top.
        format = (format & ~(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK;
        const int height = dc.DrawText(text, &measure, format | DT_CALCRECT);
        area.top += std::max(0, (area.bottom - area.top - height) / 2);
    } else {
        format |= DT_SINGLELINE | DT_VCENTER;
    }
    if (enabled) {
        dc.SetTextColor(Look::kText);
        dc.DrawText(text, &area, format);
    } else {
        Look::DisabledText(dc, text, text.GetLength(), area, format);
    }
}

void ButtonControl::PaintPush(CDC& dc, const RECT& client)
{
    Look::ButtonState state;
    // A push-like check box or radio button shows its check by staying down.
    state.pressed = m_pressed || ((Style() & BS_PUSHLIKE) && m_check);
    state.isDefault = !(Style() & BS_PUSHLIKE) && ShowsAsDefault();
    state.enabled = IsEnabled();
    Look::PushButton(dc, client, state);
    RECT inner{client.left + 3, client.top + 2, client.right - 3, client.bottom - 2};
    // The content moves one pixel right and down with the pressed face.
    if (state.pressed)
        inner = RECT{inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1};
    const int cx = (inner.left + inner.right) / 2, cy = (inner.top + inner.bottom) / 2;
    if (m_icon) {
        // Half of 32, the standard icon size, so the icon sits in the middle.
        dc.DrawIcon(cx - 16, cy - 16, reinterpret_cast<HICON>(m_icon));
    } else if (m_bitmap) {
        BITMAP info{};
        if (GetObject(reinterpret_cast<HGDIOBJ>(m_bitmap), sizeof info, &info)) {
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
            dc.BitBlt(cx - info.bmWidth / 2, cy - info.bmHeight / 2, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        }
    } else {
        // BS_CENTER covers both side bits; neither or both of them set gives centred text.
        const DWORD align = Style() & BS_CENTER;
        const UINT format = align == BS_LEFT ? DT_LEFT : align == BS_RIGHT ? DT_RIGHT : DT_CENTER;
        DrawLabel(dc, inner, format, state.enabled);
    }
    if (HasFocus() && state.enabled)
        Look::FocusRect(dc, Look::Inset(client, Look::FocusInset(state)));
}

void ButtonControl::PaintCheck(CDC& dc, const RECT& client)
{
    dc.FillSolidRect(&client, Look::kFace);
    const bool leftText = (Style() & BS_LEFTTEXT) != 0;
    // The added 1 puts an odd spare pixel above the box: in a height of 20, 7 are spare, 4 go
    // above and 3 below.
    const int boxTop = client.top + (client.bottom - client.top - 13 + 1) / 2;
    const int boxLeft = leftText ? client.right - 13 : client.left;
    const RECT box{boxLeft, boxTop, boxLeft + 13, boxTop + 13};
    const bool enabled = IsEnabled();
    if (IsRadio())
        Look::RadioButton(dc, box, m_check != 0, m_pressed, enabled);
    else
        Look::CheckBox(dc, box, m_check, m_pressed, enabled);
    RECT text = leftText ? RECT{client.left, client.top, box.left - 4, client.bottom}
                         : RECT{box.right + 5, client.top, client.right, client.bottom};
    DrawLabel(dc, text, leftText ? DT_RIGHT : DT_LEFT, enabled);
    if (HasFocus()) {
        const CString label = Text();
        RECT measure = text;
        dc.DrawText(label, &measure, DT_SINGLELINE | DT_CALCRECT);
        const int h = measure.bottom - measure.top;
        // Fits the label's height, centred like the text, with a pixel to spare: for an area from
        // 0 to 20 and a height of 13 it runs from 2 to 17. A label wider than its area is cut off
        // at the area's right edge.
        RECT focus{text.left - 2, (text.top + text.bottom - h) / 2 - 1, std::min(measure.right, text.right) + 2,
                   (text.top + text.bottom + h) / 2 + 1};
        Look::FocusRect(dc, focus);
    }
}

void ButtonControl::PaintGroup(CDC& dc, const RECT& client)
{
    // The box is a window of its own over the dialog: its inside shows the dialog's face.
    dc.FillSolidRect(&client, Look::kFace);
    const CString text = Text();
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The frame's top line runs through the middle of the caption's height.
    const int lineY = client.top + metrics.tmHeight / 2;
    const RECT line{client.left, lineY, client.right, client.bottom};
    Look::DrawEdge(dc, line, Look::Edge::Etched);
    if (!text.IsEmpty()) {
        RECT label{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
        RECT measure = label;
        dc.DrawText(text, &measure, DT_SINGLELINE | DT_CALCRECT);
        // Wipes out the line behind the caption, two pixels wider on both sides, so it has to come
        // after the edge and before the label.
        const RECT back{label.left - 2, label.top, std::min(measure.right, label.right) + 2, label.bottom};
        dc.FillSolidRect(&back, Look::kFace);
        DrawLabel(dc, label, DT_LEFT | DT_TOP, IsEnabled());
    }
}

void ButtonControl::PaintOwner(CDC& dc, const RECT& client)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = Id();
    item.itemAction = ODA_DRAWENTIRE;
    // The parent draws the button and learns its look from these bits, which may be combined.
    item.itemState = (m_pressed ? UINT(ODS_SELECTED) : 0u) | (HasFocus() ? UINT(ODS_FOCUS) : 0u) | (IsEnabled() ? 0u : UINT(ODS_DISABLED));
    item.hwndItem = Handle();
    item.hDC = dc.m_hDC;
    item.rcItem = client;
    SendDrawItem(Handle(), item);
}
