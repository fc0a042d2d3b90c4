// CTabCtrl: a row of tabs over a display area. A click or the arrow keys choose a tab: the
// parent gets WM_NOTIFY TCN_SELCHANGING (a non-zero answer keeps the old tab) and then
// TCN_SELCHANGE; choosing from code (SetCurSel) sends nothing.
#pragma once

#include "ui/ControlWnd.h"

// The values are those of the Windows common control, with the ANSI forms of the item messages.
// TabControl::Proc is the receiving end, so a message added here needs a case there.
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;
constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
// Both item bits together, 2 | 4 = 6. TabControl reports this for any hit and does not tell icon
// from label.
constexpr UINT TCHT_ONITEM = 0x0006;

// Negative codes held in an unsigned type; they wrap the same way in NMHDR::code, so comparing
// them as UINT works.
constexpr UINT TCN_FIRST = UINT(-550);
constexpr UINT TCN_KEYDOWN = TCN_FIRST;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// The mask says which fields count: setting leaves fields it does not name unchanged in the tab,
// and getting leaves them unchanged here.
struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPTSTR pszText;
    // Used only when reading text: the size of the caller's buffer in bytes with the terminator.
    // The caller must set it and pszText before GetItem.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef TCITEM* LPTCITEM;

struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};

// Holds no tab state of its own; its calls turn into messages to the window, and the results are
// what TabControl::Proc returns.
class CTabCtrl : public CControlWnd {
public:
    CTabCtrl() : CControlWnd("SysTabControl32") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    int GetItemCount() const { return int(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
    LONG InsertItem(int index, LPCTSTR text)
    {
        // The cast is sound because inserting only reads the text and copies it into the tab's own
        // string, so the caller's buffer may go afterwards. Index and text are all it needs: the
        // new tab has no image (-1) and zero data.
        TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(text), 0, -1, 0};
        return LONG(SendMessage(TCM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
    }
    LONG InsertItem(int index, TCITEM* item) { return LONG(SendMessage(TCM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(item))); }
    BOOL GetItem(int index, TCITEM* item) const { return BOOL(::SendMessage(m_hWnd, TCM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, TCITEM* item) { return BOOL(SendMessage(TCM_SETITEM, WPARAM(index), reinterpret_cast<LPARAM>(item))); }
    // The owner-draw DeleteItem of the base stays callable beside this one.
    using CControlWnd::DeleteItem;
    BOOL DeleteItem(int index) { return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(TCM_DELETEALLITEMS)); }
    int GetCurSel() const { return int(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
    // Returns the earlier choice, or -1 when the index is out of range, in which case nothing
    // changes.
    int SetCurSel(int index) { return int(SendMessage(TCM_SETCURSEL, WPARAM(index))); }
    int GetCurFocus() const { return int(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
    // Unlike SetCurSel this acts as a choice by the user: the parent is notified and may keep the
    // old tab, so read GetCurSel to learn the outcome.
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, WPARAM(index)); }
    BOOL GetItemRect(int index, LPRECT rect) const { return BOOL(::SendMessage(m_hWnd, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect))); }
    // Fill in pt, in client coordinates, before the call; flags is written on return.
    int HitTest(TCHITTESTINFO* info) const { return int(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // larger: the window rectangle for a display area; otherwise the display area of a window
    // rectangle.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, WPARAM(larger), reinterpret_cast<LPARAM>(rect)); }
};
