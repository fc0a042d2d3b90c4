// CComboBox: a drop-down list (pick one item) or an editable drop-down (type, or pick), either
// of them owner-drawn. Selecting from code sends no notification.
#pragma once

#include "ui/ControlWnd.h"

// The low two bits are a number, not flags: CBS_DROPDOWNLIST is 3, the same bits as the other two
// together, so mask with 3 and compare. It is the one kind of the three without an edit.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
// Rows are measured one by one as they are added; with CBS_OWNERDRAWFIXED one height serves them
// all.
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
// Sorting applies to AddString; InsertString puts the item where it is told.
constexpr DWORD CBS_SORT = 0x0100;
// Matters to owner-drawn combos: without it, the pointer passed as text is kept as the item's data
// and the item has no text.
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

// Notification codes travel in the 16-bit high word of WM_COMMAND's wParam, so this one is 0xFFFF
// there.
constexpr WORD CBN_ERRSPACE = WORD(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
// Closing the list sends CBN_SELENDOK or CBN_SELENDCANCEL first, then CBN_CLOSEUP, and
// CBN_SELCHANGE last if a different item was accepted.
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// Keeps no state of its own: the calls below become messages to the control, so the window must
// exist first.
class CComboBox : public CControlWnd {
public:
    CComboBox() : CControlWnd("ComboBox") {}

    // The rectangle's height includes the dropped list's.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    int GetCount() const { return int(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
    // Returns where the item landed. In a sorted list of "apple" and "cherry", adding "banana"
    // gives 1, and a selection on "cherry" moves along with it.
    int AddString(LPCTSTR text) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index below 0 or past the count appends.
    int InsertString(int index, LPCTSTR text) { return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text))); }
    // Returns how many items are left, or CB_ERR. Deleting the selected item clears the selection
    // but leaves an edit's text as it is.
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCurSel() const { return int(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
    // An index without an item, such as -1, clears the selection and the edit; the result is then
    // CB_ERR although the clearing took place.
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    // No size is passed, so the buffer must hold GetLBTextLen(index) + 1 characters.
    int GetLBText(int index, LPTSTR buffer) const { return int(::SendMessage(m_hWnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer))); }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return int(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, WPARAM(index), 0)); }
    // A bad index gives CB_ERR, which looks the same as stored data of -1.
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(::SendMessage(m_hWnd, CB_GETITEMDATA, WPARAM(index), 0)); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int FindString(int startAfter, LPCTSTR prefix) const { return int(::SendMessage(m_hWnd, CB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix))); }
    int FindStringExact(int startAfter, LPCTSTR text) const { return int(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text))); }
    // A match is selected and shown in the edit; without one the selection stays.
    int SelectString(int startAfter, LPCTSTR prefix) { return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
    BOOL GetDroppedState() const { return BOOL(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
    void GetDroppedControlRect(LPRECT rect) const { ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    BOOL LimitText(int chars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(chars))); }
    DWORD GetEditSel() const { return DWORD(::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0)); }
    // Both positions travel as signed 16-bit halves of one value, so -1 survives: (0, -1) selects
    // all the text.
    BOOL SetEditSel(int start, int end) { return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
    // Index -1 means the closed field. Other indexes set one row under CBS_OWNERDRAWVARIABLE, else
    // the height shared by the rows.
    int SetItemHeight(int index, UINT height) { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(index), LPARAM(height))); }
    int GetItemHeight(int index) const { return int(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, WPARAM(index), 0)); }
};
