/*
 * Works out which control a key is meant for, then moves the focus or presses a button.
 * IsDialogMessage is the entry: except for Alt with a letter or digit, it asks the focused control
 * through WM_GETDLGCODE whether it keeps the key, and otherwise hands over to the tab, group,
 * access key, default or cancel handling. No state is kept here; order and groups are read anew
 * from the window tree on each call. Tab order runs through nested pages, while a group stays
 * among the siblings of one parent.
 */
#include "ui/DialogManager.h"

#include "base/Cp1252.h"
#include "base/String.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Edit.h"
#include "ui/Keyboard.h"
#include "ui/MessageBox.h"
#include "ui/Mnemonic.h"
#include "ui/Static.h"
#include "ui/WindowApi.h"

#include <algorithm>
#include <cstring>

namespace {

// Children oldest first: the window manager keeps them newest on top.
std::vector<HWND> ChildrenInOrder(HWND parent)
{
    std::vector<HWND> out;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(child);
    std::reverse(out.begin(), out.end());
    return out;
}

bool Usable(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// With a message, the control also gets the key and can claim just that one; a null window gives
// 0, which claims nothing.
UINT DlgCode(HWND hwnd, LPMSG msg = nullptr)
{
    return hwnd ? UINT(SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg))) : 0;
}

bool IsRadio(HWND hwnd)
{
    return (DlgCode(hwnd) & DLGC_RADIOBUTTON) != 0;
}

bool SameGroup(HWND a, HWND b)
{
    const std::vector<HWND> group = GetDlgGroupItems(a);
    return std::find(group.begin(), group.end(), b) != group.end();
}

// The keyboard enters a radio group at its checked button.
HWND CheckedInGroup(HWND radio)
{
    for (HWND member : GetDlgGroupItems(radio)) {
        if (IsRadio(member) && Usable(member) && SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    }
    return radio;
}

// The control's text has `letter` after an ampersand (a doubled ampersand is a plain one).
bool HasMnemonic(HWND hwnd, char letter)
{
    char kind[16];
    // The style bit has this meaning only for statics, so the class is compared too; for another
    // kind the same bit may mean something else.
    if ((GetWindowStyle(hwnd) & SS_NOPREFIX) && GetClassName(hwnd, kind, sizeof kind) && std::strcmp(kind, "Static") == 0)
        return false;  // an ampersand in such a label is only text
    char text[256];
    GetWindowText(hwnd, text, sizeof text);
    const char key = MnemonicOf(text);
    return key && key == Cp1252ToUpper(letter);
}

void PressDefault(HWND dialog, HWND focus, UINT focusCode)
{
    // A focused push button wins over the default id. When it is disabled, Enter is dropped rather
    // than passed on to the default button.
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focus))
            SendMessage(focus, BM_CLICK, 0, 0);
        return;
    }
    const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // An answer of MAKELRESULT(5, DC_HASDEFID) gives id 5; an answer of 0 lacks the marker in its
    // high word and falls back to IDOK.
    const int id = HIWORD(def) == DC_HASDEFID ? int(LOWORD(def)) : int(IDOK);
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    // A missing control, or one that is no button, still yields the command, so a dialog without
    // an OK button can answer Enter.
    if (button && (DlgCode(button) & DLGC_BUTTON))
        SendMessage(button, BM_CLICK, 0, 0);
    else
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Cancel(HWND dialog)
{
    const HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The first visible match in tab order decides. It uses up the letter even when it is disabled or
// is a label with nothing usable after it, so a later control with the same letter is not reached.
bool Mnemonic(HWND dialog, char letter)
{
    const std::vector<HWND> controls = DialogControls(dialog);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const HWND hwnd = controls[i];
        if (!IsWindowVisible(hwnd) || !HasMnemonic(hwnd, letter))
            continue;
        const UINT code = DlgCode(hwnd);
        if (code & DLGC_STATIC) {
            // A label names the control after it.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (Usable(controls[j]) && !(DlgCode(controls[j]) & DLGC_STATIC)) {
                    GotoDlgItem(controls[j]);
                    return true;
                }
            }
            return true;
        }
        if (!IsWindowEnabled(hwnd))
            return true;
        if (code & DLGC_BUTTON) {
            // Buttons that are not push buttons, such as radio buttons, take the focus before the
            // click; for push buttons the focus is not moved here.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                SetFocus(hwnd);
            SendMessage(hwnd, BM_CLICK, 0, 0);
        } else {
            GotoDlgItem(hwnd);
        }
        return true;
    }
    return false;
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

BOOL IsChild(HWND parent, HWND window)
{
    if (!parent || !window)
        return FALSE;
    // The climb goes on only through WS_CHILD windows, so a popup is not inside its owner, and a
    // window is not inside itself.
    for (HWND w = window; w && (GetWindowStyle(w) & WS_CHILD); ) {
        w = GetParent(w);
        if (w == parent)
            return TRUE;
    }
    return FALSE;
}

std::vector<HWND> DialogControls(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND child : ChildrenInOrder(dialog)) {
        if (GetWindowExStyle(child) & WS_EX_CONTROLPARENT) {
            std::vector<HWND> inner = DialogControls(child);
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(child);
        }
    }
    return out;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = DialogControls(dialog);
    if (previous)
        std::reverse(controls.begin(), controls.end());
    // A window inside a control (a combo box's edit) stands for that control.
    auto at = std::find(controls.begin(), controls.end(), control);
    // Climbs until an ancestor is in the list; reaching the dialog without a match leaves `at` at
    // the end, and the search then starts from the first entry.
    for (HWND up = control; at == controls.end() && up && up != dialog && (GetWindowStyle(up) & WS_CHILD);) {
        up = GetParent(up);
        at = std::find(controls.begin(), controls.end(), up);
    }
    const std::size_t start = at == controls.end() ? 0 : std::size_t(at - controls.begin()) + 1;
    const HWND from = at == controls.end() ? nullptr : *at;
    for (std::size_t n = 0; n < controls.size(); ++n) {
        // With five controls and start 4, the order is 4, 0, 1, 2, 3: the control itself comes
        // last, so it is returned when it is the only stop.
        const HWND candidate = controls[(start + n) % controls.size()];
        if (!(GetWindowStyle(candidate) & WS_TABSTOP) || !Usable(candidate))
            continue;
        if (!IsRadio(candidate))
            return candidate;
        // A radio group is one stop: leaving it never lands in it again.
        if (from && candidate != from && IsRadio(from) && SameGroup(from, candidate))
            continue;
        return CheckedInGroup(candidate);
    }
    return nullptr;
}

std::vector<HWND> GetDlgGroupItems(HWND control)
{
    const HWND parent = GetParent(control);
    if (!parent)
        return {control};
    const std::vector<HWND> siblings = ChildrenInOrder(parent);
    const auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end())
        return {control};
    // For siblings A, B, C, D with WS_GROUP on A and D, control B gives A, B, C. The forward walk
    // starts one past the control, so its own WS_GROUP does not end the group.
    auto first = at;
    while (first != siblings.begin() && !(GetWindowStyle(*first) & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != siblings.end() && !(GetWindowStyle(*last) & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous)
{
    std::vector<HWND> group = GetDlgGroupItems(control);
    if (previous)
        std::reverse(group.begin(), group.end());
    const auto at = std::find(group.begin(), group.end(), control);
    const std::size_t start = at == group.end() ? 0 : std::size_t(at - group.begin()) + 1;
    for (std::size_t n = 0; n < group.size(); ++n) {
        const HWND candidate = group[(start + n) % group.size()];
        if (Usable(candidate) && !(DlgCode(candidate) & DLGC_STATIC))
            return candidate;
    }
    // With no usable member the control itself comes back, which the arrow keys take as no move.
    return control;
}

void GotoDlgItem(HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    // A focus handler may have moved the focus on, so the text is selected only when the control
    // really holds it.
    if (GetFocus() == control && (DlgCode(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // For letters and digits the virtual key code equals the character code, so wParam can serve
    // as the letter.
    if (msg->message == WM_SYSKEYDOWN && ((msg->wParam >= 'A' && msg->wParam <= 'Z') || (msg->wParam >= '0' && msg->wParam <= '9')))
        return Mnemonic(dialog, char(msg->wParam)) ? TRUE : FALSE;
    const HWND focus = GetFocus();
    // Focus outside the dialog counts as none: the key code answer is then 0, and Tab starts at
    // the first or last control.
    const HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : nullptr;
    if (msg->message == WM_CHAR) {
        // A control that takes no characters (a button, the tabs of a sheet) leaves a typed
        // letter or digit to the access keys, as if Alt were held. With Alt held the key itself
        // was the access key already, whatever the desktop typed with it.
        const char ch = char(msg->wParam);
        if (msg->wParam > 0xFF || !IsCharAlphaNumeric(ch) || GetKeyState(VK_MENU) < 0 || (DlgCode(target, msg) & DLGC_WANTCHARS))
            return FALSE;
        return Mnemonic(dialog, ch) ? TRUE : FALSE;
    }
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    const UINT code = DlgCode(target, msg);
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return FALSE;
        const HWND next = GetNextDlgTabItem(dialog, target, GetKeyState(VK_SHIFT) < 0);
        if (next)
            GotoDlgItem(next);
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!target || target == dialog || (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)))
            return FALSE;
        const HWND next = GetNextDlgGroupItem(dialog, target, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next && next != target) {
            SetFocus(next);
            if (DlgCode(next) & DLGC_RADIOBUTTON) {
                // Only an automatic radio button is clicked, so the arrows change the choice
                // there; other radio buttons just get the focus.
                if ((GetWindowStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            } else if (DlgCode(next) & DLGC_HASSETSEL) {
                SendMessage(next, EM_SETSEL, 0, -1);
            }
        }
        return TRUE;
    }
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        PressDefault(dialog, target, code);
        return TRUE;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        Cancel(dialog);
        return TRUE;
    default:
        // A key the focused control asks for is its own: no accelerator of a window around the
        // dialog (the frame's F4) takes it on the way.
        if (target && target != dialog && (code & DLGC_WANTMESSAGE)) {
            // The message is delivered here, so TRUE is needed to keep the caller from dispatching
            // it twice.
            DispatchMessage(msg);
            return TRUE;
        }
        return FALSE;
    }
}
