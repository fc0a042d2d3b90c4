// CListBox: a list of strings with single selection; sorted without regard to case when asked
// (equal texts fall back to a plain comparison, so the order never depends on when an item
// came), tab stops in dialog units, owner-drawn items of fixed or variable height, prefix
// search, double clicks. Selecting from code sends no notification.
#pragma once

#include "ui/ControlWnd.h"

// Without this bit the control sends its parent no selection, double-click or focus notifications.
constexpr DWORD LBS_NOTIFY = 0x0001;
// Applies to AddString; InsertString keeps the position it is given.
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// Matters for owner-drawn lists: without it an item is just the pointer-sized value passed as its
// text.
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
// Keeps the scroll bar shown even when all items fit, provided the window has the flat scroll bar
// style.
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;
constexpr DWORD LBS_NOSEL = 0x4000;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_INITSTORAGE = 0x01A8;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

constexpr int LB_OKAY = 0;
// Also the value of "no selection" from LB_GETCURSEL, since both are -1.
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

constexpr WORD LBN_ERRSPACE = WORD(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// A thin wrapper: each call becomes a message to the window, and ListBoxControl holds the items
// and the selection.
class CListBox : public CControlWnd {
public:
    CListBox() : CControlWnd("ListBox") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    int GetCount() const { return int(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
    // Returns the index the item landed at, which with LBS_SORT need not be the last. An
    // owner-drawn list without strings stores the pointer itself as item data, so what it points
    // to must outlive the item.
    int AddString(LPCTSTR text) { return int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index below 0 or above the count appends. The list then no longer counts as ordered, so
    // exact searches read item by item until ResetContent.
    int InsertString(int index, LPCTSTR text) { return int(SendMessage(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text))); }
    // Returns the number of items left, or LB_ERR for an invalid index.
    int DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // No size is passed, so the buffer must hold GetTextLen + 1 bytes; a list without strings
    // writes the pointer-sized item data instead, with no terminator.
    int GetText(int index, LPTSTR buffer) const { return int(::SendMessage(m_hWnd, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer))); }
    void GetText(int index, CString& text) const;
    // The terminator is not counted; a list without strings answers the size of a pointer.
    int GetTextLen(int index) const { return int(::SendMessage(m_hWnd, LB_GETTEXTLEN, WPARAM(index), 0)); }
    int GetCurSel() const { return int(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection and returns LB_ERR, so that result does not mean the call
    // failed.
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    int GetSel(int index) const { return int(::SendMessage(m_hWnd, LB_GETSEL, WPARAM(index), 0)); }
    // The control has single selection and answers LB_ERR here; use GetCurSel.
    int GetSelCount() const { return int(::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
    // An invalid index gives LB_ERR, which cannot be told from stored data of -1.
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(::SendMessage(m_hWnd, LB_GETITEMDATA, WPARAM(index), 0)); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    // For an invalid index this is the pointer form of -1, not null, so a null test does not catch
    // it.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int FindString(int startAfter, LPCTSTR prefix) const { return int(::SendMessage(m_hWnd, LB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix))); }
    // In a sorted list of strings, a negative startAfter lets the control use the ordered search.
    int FindStringExact(int startAfter, LPCTSTR text) const { return int(::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text))); }
    // Moves the selection and scrolls to it when a match is found; otherwise the selection stays
    // and the result is negative.
    int SelectString(int startAfter, LPCTSTR prefix) { return int(SendMessage(LB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix))); }
    // Stops in dialog units: none for every 32 units, one for every `stop` units.
    BOOL SetTabStops() { return BOOL(SendMessage(LB_SETTABSTOPS, 0, 0)); }
    // Passes the address of the caller's value, which the control reads while handling the
    // message.
    BOOL SetTabStops(const int& stop) { return BOOL(SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop))); }
    BOOL SetTabStops(int count, const int* stops) { return BOOL(SendMessage(LB_SETTABSTOPS, WPARAM(count), reinterpret_cast<LPARAM>(stops))); }
    int GetTopIndex() const { return int(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
    // The top is limited so that the last page stays full: with 50 items and room for 6, asking
    // for 48 gives 44.
    int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
    // The rectangle is in client co-ordinates and may lie outside the visible area for items
    // scrolled away.
    int GetItemRect(int index, LPRECT rect) const { return int(::SendMessage(m_hWnd, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect))); }
    // The index counts for lists of variable height; otherwise the height applies to all items.
    // Zero becomes 1.
    int SetItemHeight(int index, UINT height) { return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(height, 0))); }
    int GetItemHeight(int index) const { return int(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, WPARAM(index), 0)); }
    int GetCaretIndex() const { return int(::SendMessage(m_hWnd, LB_GETCARETINDEX, 0, 0)); }
    int SetCaretIndex(int index, BOOL scroll = TRUE) { return int(SendMessage(LB_SETCARETINDEX, WPARAM(index), scroll)); }
    // The item at a client point; `outside` is set when the point is below the last item.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const
    {
        // The answer packs the index in the low word and the outside flag in the high word:
        // 0x00010007 is item 7, outside. A point above the items or an empty list sets the flag
        // too.
        const LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        outside = HIWORD(r) != 0;
        return LOWORD(r);
    }
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(extent)); }
    int InitStorage(int items, UINT bytes) { return int(SendMessage(LB_INITSTORAGE, WPARAM(items), LPARAM(bytes))); }
};
