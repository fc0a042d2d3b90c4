// CTreeCtrl: a hierarchy of items with text and data, expanded and collapsed with the mouse or
// the keys. Every change of the selection, by the user or by code (SelectItem), sends the
// parent WM_NOTIFY TVN_SELCHANGING (a non-zero answer refuses it) and TVN_SELCHANGED.
#pragma once

#include "ui/ControlWnd.h"

// Defines the messages, codes and structures for talking to a tree window, and a wrapper class
// that stores no items itself. Its methods pack their arguments into a TVM_ message, send it to
// the window and cast the answer back, so the window must have been created first. Item details
// travel in a TVITEM whose mask says which fields count. Because the send returns only after the
// message is handled, these structures can live on the caller's stack.
struct HTREEITEM__;
typedef HTREEITEM__* HTREEITEM;

// These four are reserved numbers in handle form, not items, and may be compared but not
// dereferenced. The cast through intptr_t keeps the sign: -0x10000 becomes 0xFFFFFFFFFFFF0000 in a
// 64-bit handle.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD)))

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

constexpr UINT TVM_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEM = TVM_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TVM_FIRST + 1;
constexpr UINT TVM_EXPAND = TVM_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TVM_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TVM_FIRST + 5;
constexpr UINT TVM_GETINDENT = TVM_FIRST + 6;
constexpr UINT TVM_SETINDENT = TVM_FIRST + 7;
constexpr UINT TVM_GETNEXTITEM = TVM_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TVM_FIRST + 11;
constexpr UINT TVM_GETITEM = TVM_FIRST + 12;
constexpr UINT TVM_SETITEM = TVM_FIRST + 13;
constexpr UINT TVM_GETVISIBLECOUNT = TVM_FIRST + 16;
constexpr UINT TVM_HITTEST = TVM_FIRST + 17;
constexpr UINT TVM_SORTCHILDREN = TVM_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TVM_FIRST + 20;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Equals TVE_COLLAPSE | TVE_EXPAND (1 | 2 = 3), so a test for a single bit also matches a toggle;
// compare the whole code.
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
// The union of icon, label and state icon: 0x02 | 0x04 | 0x40 = 0x46. Test it with & and not ==,
// as a hit reports one part; button, indent and the space to the right are outside it.
constexpr UINT TVHT_ONITEM = 0x0046;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;

// How a selection change came about.
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Notification codes count down from -400, wrapped to unsigned: TVN_SELCHANGED is -402, or
// 0xFFFFFE6E.
constexpr UINT TVN_FIRST = UINT(-400);
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

// The initialisers in CTreeCtrl fill all ten fields by position, so reordering fields of like type
// would still compile and silently mix up values.
struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    // Size of the pszText buffer when text is read. Calls that set text pass 0, since the text
    // then ends at its null character.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
typedef TVITEM* LPTVITEM;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEM item;
};
typedef TVINSERTSTRUCT* LPTVINSERTSTRUCT;

// The header must stay first, because WM_NOTIFY hands over an NMHDR pointer that the receiver
// recasts to this type.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEW* LPNMTREEVIEW;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

class CTreeCtrl : public CControlWnd {
public:
    // The name must equal what TreeControl::ClassName returns, which ties this wrapper to that
    // behaviour.
    CTreeCtrl() : CControlWnd("SysTreeView32") {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl("", style, rect, parent, id); }

    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert) { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert))); }
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST)
    {
        // The new item has no handle yet, so hItem is null and the handle comes back as the
        // result. The mask names the text alone.
        TVINSERTSTRUCT insert{parent, after, TVITEM{TVIF_TEXT, nullptr, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0, 0, 0}};
        return InsertItem(&insert);
    }
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask, LPARAM data,
                         HTREEITEM parent, HTREEITEM after)
    {
        // The caller's mask decides which arguments count: data needs TVIF_PARAM, for instance.
        // The child count is fixed at 0 here.
        TVINSERTSTRUCT insert{parent, after, TVITEM{mask, nullptr, state, stateMask, const_cast<LPTSTR>(text), 0, image, selectedImage, 0, data}};
        return InsertItem(&insert);
    }
    // The owner-draw DeleteItem of the base stays callable beside this one.
    using CControlWnd::DeleteItem;
    BOOL DeleteItem(HTREEITEM item) { return BOOL(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return BOOL(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }

    // The caller sets mask and hItem beforehand, and for text also the buffer and its size, as
    // GetItemText does.
    BOOL GetItem(TVITEM* item) const { return BOOL(::SendMessage(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(TVITEM* item) { return BOOL(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text)
    {
        TVITEM tv{TVIF_TEXT, item, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0, 0, 0};
        return SetItem(&tv);
    }
    DWORD_PTR GetItemData(HTREEITEM item) const
    {
        TVITEM tv{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
        // A result of 0 means either a failed lookup or a stored 0; call GetItem directly to tell
        // them apart.
        return GetItem(&tv) ? DWORD_PTR(tv.lParam) : 0;
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data)
    {
        TVITEM tv{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, LPARAM(data)};
        return SetItem(&tv);
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        TVITEM tv{TVIF_STATE, item, 0, mask, nullptr, 0, 0, 0, 0, 0};
        // Masked again so that bits not asked for cannot slip through: state 0x30 with mask
        // TVIS_BOLD gives 0x10.
        return GetItem(&tv) ? (tv.state & mask) : 0;
    }
    // The mask picks the bits to change and state gives their new values: state 0 with mask
    // TVIS_BOLD turns bold off and leaves TVIS_EXPANDED alone.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask)
    {
        TVITEM tv{TVIF_STATE, item, state, mask, nullptr, 0, 0, 0, 0, 0};
        return SetItem(&tv);
    }
    // Looks for a real first child, so a cChildren value set on an item without children does not
    // count.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }

    // The code decides whether the item matters: the root, first visible and caret queries below
    // pass null. A null answer means there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return reinterpret_cast<HTREEITEM>(::SendMessage(m_hWnd, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL SelectItem(HTREEITEM item) { return BOOL(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }

    UINT GetCount() const { return UINT(::SendMessage(m_hWnd, TVM_GETCOUNT, 0, 0)); }
    UINT GetVisibleCount() const { return UINT(::SendMessage(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0)); }
    UINT GetIndent() const { return UINT(::SendMessage(m_hWnd, TVM_GETINDENT, 0, 0)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SortChildren(HTREEITEM item) { return BOOL(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const
    {
        TVHITTESTINFO info{point, 0, nullptr};
        // The item is the message's result while the flags come back in info, so a point that hits
        // no item can still be told apart as above, below or nowhere.
        HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessage(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (flags)
            *flags = info.flags;
        return item;
    }
    // The handle travels to the control in the first bytes of the rectangle that will receive the
    // answer, so whatever the caller had there is overwritten. Use the rectangle only after a TRUE
    // result; otherwise its first fields may still hold the handle instead of coordinates.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
    {
        if (!rect)
            return FALSE;
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return BOOL(::SendMessage(m_hWnd, TVM_GETITEMRECT, WPARAM(textOnly), reinterpret_cast<LPARAM>(rect)));
    }
};
