/*
 * Moves values between a dialog's controls and variables, in the direction given by
 * m_bSaveAndValidate: false fills the controls, true reads them back. Each DDX function first
 * calls PrepareCtrl or PrepareEditCtrl, which records the control; the DDV checks and Fail rely on
 * that record, so a check must directly follow the exchange of its own value. Bad input shows a
 * message, moves the focus and throws, which ends the rest of the exchange.
 */
#include "ui/DataExchange.h"

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Control.h"
#include "ui/DialogManager.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Subclass.h"
#include "ui/WindowText.h"
#include "ui/Wnd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void Refuse(CDataExchange* dx, const CString& message)
{
    // The message comes first, so that the focus Fail sets is not disturbed by the box closing
    // afterwards.
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}

// A whole number in the text, within [min, max]; blanks around it are allowed.
bool ParseWhole(const CString& text, long long min, long long max, long long& value)
{
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (!*s)
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything left after the blanks refuses the text: " 42 " gives 42, "42 x" fails. The caller's
    // value is written only on success.
    if (*end || parsed < min || parsed > max)
        return false;
    value = parsed;
    return true;
}

template <typename T>
void WholeNumber(CDataExchange* dx, int id, T& value)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        if constexpr (std::numeric_limits<T>::is_signed)
            text.Format("%lld", static_cast<long long>(value));
        else
            text.Format("%llu", static_cast<unsigned long long>(value));
        SetWindowText(hwnd, text);
        return;
    }
    long long parsed = 0;
    // The limits are tested in 64 bits before narrowing, so for a BYTE 255 is taken and 256 is
    // refused instead of wrapping to 0. Refuse does not return, so the variable keeps its old
    // value.
    if (!ParseWhole(WindowTextOf(hwnd), static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<long long>(std::numeric_limits<T>::max()), parsed))
        Refuse(dx, std::numeric_limits<T>::is_signed ? "Please enter a whole number." : "Please enter a whole number of 0 or more.");
    value = static_cast<T>(parsed);
}

template <typename T>
void Range(CDataExchange* dx, T value, T min, T max)
{
    // Both ends are allowed, and nothing is checked while filling the dialog. A NaN fails both
    // comparisons and is therefore refused.
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString message;
    if constexpr (std::is_floating_point_v<T>)
        message.Format("Please enter a number between %g and %g.", double(min), double(max));
    else if constexpr (std::numeric_limits<T>::is_signed)
        message.Format("Please enter a number between %lld and %lld.", static_cast<long long>(min), static_cast<long long>(max));
    else
        message.Format("Please enter a number between %llu and %llu.", static_cast<unsigned long long>(min), static_cast<unsigned long long>(max));
    Refuse(dx, message);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND hwnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!hwnd)
        fprintf(stderr, "kestrin: data exchange with control %d, which the dialog does not have\n", id);
    // A missing control is recorded as null, so a later Fail or DDV_MaxChars does not act on the
    // control before it.
    m_hWndLastControl = hwnd;
    m_bEditLastControl = FALSE;
    return hwnd;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND hwnd = PrepareCtrl(id);
    // This must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hwnd;
}

void CDataExchange::Fail()
{
    // The window is tested again because it may have been destroyed while the message box was
    // open.
    if (m_bSaveAndValidate && m_hWndLastControl && IsWindow(m_hWndLastControl)) {
        if (m_bEditLastControl)
            GotoDlgItem(m_hWndLastControl);
        else
            SetFocus(m_hWndLastControl);
    }
    // Thrown in both directions, and as a pointer to a heap object, so a handler must catch it by
    // pointer.
    throw new CUserException;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = WindowTextOf(hwnd);
    else
        SetWindowText(hwnd, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { WholeNumber(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { WholeNumber(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long& value) { WholeNumber(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, short& value) { WholeNumber(dx, id, value); }
// The byte is widened before formatting, so 65 appears as "65" and not as a letter.
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { WholeNumber(dx, id, value); }

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        // Fifteen significant digits show 0.1 as "0.1", but a value that needs more is rounded:
        // 0.30000000000000004 appears as 0.3 and is read back as 0.3.
        text.Format("%.15g", value);
        SetWindowText(hwnd, text);
        return;
    }
    const CString text = WindowTextOf(hwnd);
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == s || !end || *end || errno == ERANGE)
        Refuse(dx, "Please enter a number.");
    value = parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    // The value is the check state itself: 0 clear, 1 checked, 2 indeterminate.
    if (dx->m_bSaveAndValidate)
        value = int(SendMessage(hwnd, BM_GETCHECK, 0, 0));
    else
        SendMessage(hwnd, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    int index = 0;
    // Stays -1 when no button of the group is checked.
    if (dx->m_bSaveAndValidate)
        value = -1;
    for (HWND button : GetDlgGroupItems(first)) {
        // Other controls in the group take no index, so with three radio buttons and a label among
        // them the buttons still count 0, 1, 2.
        if (!(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessage(button, BM_GETCHECK, 0, 0))
                value = index;
        } else {
            // Every radio button is set, not just the chosen one, so the old choice is cleared; a
            // value of -1 leaves none checked.
            SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        index = int(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
    else
        SendMessage(hwnd, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (!dx->m_bSaveAndValidate) {
        // The search starts before the first item. Without a match the selection is removed, so
        // that an earlier choice does not pass for this value.
        if (SendMessage(hwnd, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) < 0)
            SendMessage(hwnd, LB_SETCURSEL, WPARAM(-1), 0);
        return;
    }
    const int sel = int(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
    value.Empty();
    if (sel < 0)
        return;
    const int length = int(SendMessage(hwnd, LB_GETTEXTLEN, WPARAM(sel), 0));
    // The length excludes the closing null, for which GetBuffer keeps room of its own.
    char* buffer = value.GetBuffer(length);
    SendMessage(hwnd, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(buffer));
    value.ReleaseBuffer(length);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        index = int(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
    else
        SendMessage(hwnd, CB_SETCURSEL, WPARAM(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate) {
        value = WindowTextOf(hwnd);
        return;
    }
    // The low two bits hold the combo box kind. A drop-down list has no edit field, so its text
    // must be chosen from the items; the other kinds accept any text.
    const bool list = (GetWindowStyle(hwnd) & 0x3) == CBS_DROPDOWNLIST;
    if (list) {
        if (SendMessage(hwnd, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) < 0)
            SendMessage(hwnd, CB_SETCURSEL, WPARAM(-1), 0);
    } else {
        SetWindowText(hwnd, value);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange runs many times in a dialog's life, but a control object is attached only once.
    // This return leaves the last recorded control as it was.
    if (control.m_hWnd)
        return;
    if (HWND hwnd = dx->PrepareCtrl(id))
        SubclassWindow(control, hwnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        if (value.GetLength() > maxChars) {
            CString message;
            message.Format("Please enter no more than %d characters.", maxChars);
            Refuse(dx, message);
        }
        return;
    }
    // While filling, the limit is given to the field itself, so typing stops at maxChars; a
    // control of another class gets no limit and is checked only on saving.
    if (HWND hwnd = dx->m_hWndLastControl) {
        char name[32];
        GetClassName(hwnd, name, sizeof name);
        if (CString(name).CompareNoCase("Edit") == 0)
            SendMessage(hwnd, EM_LIMITTEXT, WPARAM(maxChars), 0);
        else if (CString(name).CompareNoCase("ComboBox") == 0)
            SendMessage(hwnd, CB_LIMITTEXT, WPARAM(maxChars), 0);
    }
}

// The parameter type picks the wording in Range: signed and unsigned whole numbers and doubles
// each have their own format.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) { Range(dx, value, min, max); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) { Range(dx, value, min, max); }
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max) { Range(dx, value, min, max); }
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD min, DWORD max) { Range(dx, value, min, max); }
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max) { Range(dx, value, min, max); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max) { Range(dx, value, min, max); }
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max) { Range(dx, value, min, max); }
