/*
 * Runs the combo box window: a message switch keeps the items and the selection, and beside it
 * live a child edit in the editable kinds and a separate list window while dropped. Choices by the
 * user go through UserSelect, which notifies the parent; selections made from code go through
 * SetSel, which doesn't. The edit offers its keys to EditKey first, and its notifications come
 * back as WM_COMMAND. A notification can run code that destroys the combo, so the handle is saved
 * beforehand and tested with IsWindow before work goes on.
 */
#include "ui/ComboBoxControl.h"

#include "gfx/DC.h"
#include "ui/ComboBox.h"
#include "ui/ComboDropList.h"
#include "ui/ControlLook.h"
#include "ui/ControlWnd.h"
#include "ui/Edit.h"
#include "ui/Keyboard.h"
#include "ui/TextMeasure.h"

#include <algorithm>
#include <cstring>

namespace {

// F4 drops the list: the combo box asks its dialog for the key (WM_GETDLGCODE's message).
bool IsDropKey(LPARAM message)
{
    // The message is null when the dialog asks about no key in particular; that counts as not F4.
    const auto* msg = reinterpret_cast<const MSG*>(message);
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_F4;
}

constexpr int kButtonWidth = 16;  // the drop button, inside the sunken edge
// The edit is created with this id, but WM_COMMAND recognises it by its window handle.
constexpr UINT kEditId = 1001;

// The edit of an editable combo: the keys that work the list go to the combo.
class ComboEdit : public CEdit {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const HWND combo = ::GetParent(m_hWnd);
        // Looked up afresh for each message; when no control is found, the edit behaves as a plain
        // one.
        auto control = FindControlOf<ComboBoxControl>(combo);
        // The combo comes first, or the edit would act on keys meant for the list.
        if (control && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && control->EditKey(message, UINT(wParam)))
            return 0;
        // While the list is down the edit claims all keys, so that Enter and Escape close the list
        // and not the dialog.
        if (control && message == WM_GETDLGCODE && (control->Dropped() || IsDropKey(lParam)))
            return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        return CEdit::WindowProc(message, wParam, lParam);
    }

protected:
    // Once created, the object belongs to its window and goes with it.
    void PostNcDestroy() override { delete this; }
};

}  // namespace

bool ComboBoxControl::Editable() const
{
    // CBS_DROPDOWNLIST has both low bits set, so the test compares the masked value; 0, 1 and 2
    // all count as editable.
    return (Style() & 0x3) != CBS_DROPDOWNLIST;
}

bool ComboBoxControl::OwnerDraw() const
{
    return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool ComboBoxControl::HasStrings() const
{
    // Items without strings hold just the caller's value, so sorting and type-ahead are off for
    // them.
    return !OwnerDraw() || (Style() & CBS_HASSTRINGS);
}

int ComboBoxControl::ItemHeight(int index) const
{
    // The item's own height comes first, then the shared one, then the font height plus 2: a font
    // 13 high gives rows of 15. A height of 0 means not yet measured.
    if ((Style() & CBS_OWNERDRAWVARIABLE) && m_items.Valid(index) && m_items.At(index).height > 0)
        return m_items.At(index).height;
    return m_itemHeight > 0 ? m_itemHeight : TextMeasure::For(Font()).height + 2;
}

RECT ComboBoxControl::ButtonRect() const
{
    RECT r{};
    GetClientRect(Handle(), &r);
    r = Look::Inset(r, Look::kFieldEdge);
    // In a very narrow combo the button stops at the left edge: with left 2 and right 10, 10 - 16
    // is -6, so it starts at 2.
    return RECT{std::max(r.left, r.right - kButtonWidth), r.top, r.right, r.bottom};
}

RECT ComboBoxControl::FieldRect() const
{
    RECT r{};
    GetClientRect(Handle(), &r);
    // Ends where the button begins, so a change of the button's width carries over to the field
    // and the edit.
    return RECT{r.left + Look::kFieldEdge, r.top + Look::kFieldEdge, ButtonRect().left, r.bottom - Look::kFieldEdge};
}

// Asks the owner for a height, offering the font's height as the answer if it sets none. Index -1
// stands for the closed field; otherwise the result goes to the item under CBS_OWNERDRAWVARIABLE,
// or to the height that the rows share.
void ComboBoxControl::Measure(int index)
{
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_COMBOBOX;
    m.CtlID = Id();
    m.itemID = UINT(index);
    m.itemHeight = UINT(TextMeasure::For(Font()).height);
    m.itemData = m_items.Valid(index) ? m_items.At(index).data : 0;
    SendMeasureItem(Handle(), m);
    // A row of height 0 would count as unmeasured in ItemHeight, so 1 is the least.
    const int h = int(std::max<UINT>(1, m.itemHeight));
    if (index == -1)
        m_fieldItemHeight = h;
    else if ((Style() & CBS_OWNERDRAWVARIABLE) && m_items.Valid(index))
        m_items.At(index).height = h;
    else
        m_itemHeight = h;
}

void ComboBoxControl::SetEditText(const std::string& text)
{
    if (!m_edit)
        return;
    // The edit reports this change like typing; the flag keeps it from reaching the parent as
    // CBN_EDITCHANGE or CBN_EDITUPDATE.
    m_settingText = true;
    SetWindowText(m_edit, text.c_str());
    m_settingText = false;
    // With the focus in the edit the new text is selected, so the next typed character replaces
    // it.
    if (GetFocus() == m_edit)
        SendMessage(m_edit, EM_SETSEL, 0, -1);
}

void ComboBoxControl::SetSel(int index, bool updateEdit)
{
    // Whatever has no item becomes -1, the one value for no selection, so m_sel can index the
    // items once it is 0 or more.
    if (!m_items.Valid(index))
        index = -1;
    m_sel = index;
    if (updateEdit && m_edit)
        SetEditText(index >= 0 ? m_items.At(index).text : std::string());
    Redraw();
}

void ComboBoxControl::UserSelect(int index)
{
    // Choosing the selected item again sends nothing.
    if (!m_items.Valid(index) || index == m_sel)
        return;
    // The selection changes before the notification, so a handler that asks for CB_GETCURSEL gets
    // the new index.
    SetSel(index, true);
    Notify(CBN_SELCHANGE);
}

int ComboBoxControl::Add(const char* text, int index, bool sorted)
{
    ListItems::Item item;
    if (HasStrings())
        item.text = text ? text : "";
    else
        item.data = reinterpret_cast<uintptr_t>(text);
    if (sorted && (Style() & CBS_SORT) && HasStrings())
        index = m_items.SortedPosition(item.text);
    index = m_items.Insert(index, std::move(item));
    // An item put at or before the selected one pushes it down: with 2 selected, inserting at 1
    // makes it 3. With no selection, -1 stays below any index.
    if (m_sel >= index)
        ++m_sel;
    // Measured after the insertion, because Measure reads the item's data and stores the height in
    // it.
    if (Style() & CBS_OWNERDRAWVARIABLE)
        Measure(index);
    return index;
}

void ComboBoxControl::DropDown()
{
    if (Drop() || !IsEnabled())
        return;
    const HWND self = Handle();
    // Sent before the list opens, so the owner can still fill it; the handler may also destroy the
    // combo, hence the test after it.
    Notify(CBN_DROPDOWN);
    if (!IsWindow(self))
        return;
    m_drop = ComboDropList::Open(self, m_dropHeight);
    // The handle is kept apart from the object, so that Drop can tell whether the window lives
    // without touching an object that may be deleted.
    m_dropWindow = m_drop ? m_drop->m_hWnd : nullptr;
    Redraw();
}

void ComboBoxControl::CloseUp(bool ok)
{
    ComboDropList* drop = Drop();
    if (!drop)
        return;
    const HWND self = Handle();
    // The highlight is read while the list object still exists.
    const int chosen = drop->Highlight();
    // Cleared before closing and notifying, so that a nested call, say from a loss of focus, finds
    // no list and returns at once.
    m_drop = nullptr;
    m_dropWindow = nullptr;
    drop->Close();
    Redraw();
    Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(self))
        return;
    Notify(CBN_CLOSEUP);
    // Accepting a different item selects it and sends CBN_SELCHANGE. Accepting the selected one
    // just puts its text back in the edit, as the user may have typed over it.
    if (ok && IsWindow(self) && chosen >= 0 && chosen != m_sel)
        UserSelect(chosen);
    else if (ok && IsWindow(self) && m_edit && chosen >= 0)
        SetEditText(m_items.At(chosen).text);
}

// Other methods ask here for the open list, since m_drop by itself may point to a deleted object.
ComboDropList* ComboBoxControl::Drop()
{
    // The list's window may have gone with its owner; its object goes with it.
    if (m_drop && !IsWindow(m_dropWindow)) {
        m_drop = nullptr;
        m_dropWindow = nullptr;
    }
    return m_drop;
}

void ComboBoxControl::Toggle()
{
    if (Drop())
        CloseUp(false);
    else
        DropDown();
}

// Returns true when the combo used the key and the edit must not see it. Left, Right, Home and End
// stay with the edit for its caret.
bool ComboBoxControl::EditKey(UINT message, UINT key)
{
    const bool alt = message == WM_SYSKEYDOWN;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        Toggle();
        return true;
    }
    if (alt)
        return false;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        KeyDown(key);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        // Enter and Escape are taken while the list is down; otherwise they go on to the edit.
        if (Drop()) {
            CloseUp(key == VK_RETURN);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void ComboBoxControl::KeyDown(UINT key)
{
    // With the list down, keys move the highlight alone; the selection waits for CloseUp, so
    // Escape can leave it unchanged.
    if (ComboDropList* drop = Drop()) {
        switch (key) {
        case VK_UP: drop->MoveHighlight(-1); break;
        case VK_DOWN: drop->MoveHighlight(1); break;
        case VK_PRIOR: drop->MoveHighlight(-8); break;
        case VK_NEXT: drop->MoveHighlight(8); break;
        case VK_HOME: drop->SetHighlight(0); break;
        case VK_END: drop->SetHighlight(m_items.Count() - 1); break;
        case VK_RETURN: CloseUp(true); break;
        case VK_ESCAPE: CloseUp(false); break;
        case VK_F4: CloseUp(false); break;
        default: break;
        }
        return;
    }
    // With no items, last would be -1, so F4 is the one key that still works.
    if (m_items.Count() == 0) {
        if (key == VK_F4)
            DropDown();
        return;
    }
    const int last = m_items.Count() - 1;
    switch (key) {
    // With nothing selected, Up and Down both take the first item. The results are held within the
    // list: from 5 in a list of 10, Page Down gives min(9, 13), which is 9, and Page Up gives
    // max(0, -3), which is 0.
    case VK_UP: UserSelect(m_sel < 0 ? 0 : std::max(0, m_sel - 1)); break;
    case VK_DOWN: UserSelect(m_sel < 0 ? 0 : std::min(last, m_sel + 1)); break;
    case VK_PRIOR: UserSelect(std::max(0, m_sel - 8)); break;
    case VK_NEXT: UserSelect(std::min(last, m_sel + 8)); break;
    case VK_HOME:
        // In an editable combo Home and End belong to the text.
        if (!Editable())
            UserSelect(0);
        break;
    case VK_END:
        if (!Editable())
            UserSelect(last);
        break;
    case VK_F4: DropDown(); break;
    default: break;
    }
}

void ComboBoxControl::Char(UINT ch)
{
    // Type-ahead finds items by a typed byte; a character beyond code page 1252 finds none.
    if (ch < 32 || ch > 0xFF || !HasStrings())
        return;
    ComboDropList* drop = Drop();
    // The search goes on from the current item, so typing the same letter again can reach another
    // match. Letters aren't gathered into a longer prefix.
    const int from = drop ? drop->Highlight() : m_sel;
    const int found = m_items.FindPrefix(from, std::string(1, char(ch)));
    if (found < 0)
        return;
    if (drop)
        drop->SetHighlight(found);
    else
        UserSelect(found);
}

void ComboBoxControl::DrawItem(CDC& dc, int index, const RECT& r, UINT state)
{
    const bool selected = (state & ODS_SELECTED) != 0;
    if (OwnerDraw()) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = Id();
        item.itemID = UINT(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state | (IsEnabled() ? 0u : UINT(ODS_DISABLED));
        item.hwndItem = Handle();
        item.hDC = dc.m_hDC;
        item.rcItem = r;
        item.itemData = m_items.Valid(index) ? m_items.At(index).data : 0;
        // The owner may change the font, colours or clipping of the context; saving and restoring
        // undoes that, and the clip keeps its drawing inside the item.
        dc.SaveDC();
        dc.IntersectClipRect(&r);
        SendDrawItem(Handle(), item);
        dc.RestoreDC(-1);
        return;
    }
    // Filled before the index test, so a selected field without an item still shows the highlight.
    if (selected)
        dc.FillSolidRect(&r, Look::kSelection);
    if (!m_items.Valid(index))
        return;
    SelectFont(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(!IsEnabled() ? Look::kGrayText : selected ? Look::kSelectionText : Look::kText);
    RECT text{r.left + 2, r.top, r.right - 2, r.bottom};
    const std::string& label = m_items.At(index).text;
    // DT_NOPREFIX shows an ampersand in an item as it is.
    dc.DrawText(label.c_str(), int(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT ComboBoxControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Handle();
    switch (message) {
    // The order matters: measuring gives the field height, the window shrinks to it, and then the
    // edit is laid into FieldRect, which reads the new client size.
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (OwnerDraw()) {
            Measure(-1);
            if (Style() & CBS_OWNERDRAWFIXED)
                Measure(0);
        }
        // The requested height covers field and list together. With text 13 high the field is 21,
        // so a request of 121 leaves 100 for the list; a request of 21 leaves 0, and with rows of
        // 15 the list gets the minimum, 4 * 15 + 2 = 62.
        const int text = std::max(TextMeasure::For(Font()).height, m_fieldItemHeight);
        m_fieldHeight = text + 8;
        const int requested = cs ? cs->cy : 0;
        m_dropHeight = std::max(requested - m_fieldHeight, 4 * ItemHeight(0) + 2);
        RECT r{};
        GetWindowRect(self, &r);
        // GetWindowRect gives screen coordinates, while MoveWindow wants a child's position within
        // its parent.
        POINT origin{r.left, r.top};
        if (HWND parent = GetParent(self))
            ScreenToClient(parent, &origin);
        MoveWindow(self, origin.x, origin.y, r.right - r.left, m_fieldHeight, FALSE);
        if (Editable()) {
            auto* edit = new ComboEdit;
            DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (Style() & CBS_UPPERCASE)
                style |= ES_UPPERCASE;
            if (Style() & CBS_LOWERCASE)
                style |= ES_LOWERCASE;
            const RECT field = FieldRect();
            CWnd* me = CWnd::FromHandle(self);
            // If the edit can't be created it is deleted here and m_edit stays null; the code that
            // tests m_edit then treats the combo as one without an edit.
            if (me && edit->Create(style, RECT{field.left, field.top, field.right, field.bottom}, me, kEditId)) {
                m_edit = edit->m_hWnd;
                SendMessage(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), 0);
                if (cs && cs->lpszName && *cs->lpszName)
                    SetEditText(cs->lpszName);
            } else {
                delete edit;
            }
        }
        return 0;
    }
    case WM_SIZE:
        // The move during WM_CREATE can bring this message before the edit exists.
        if (m_edit) {
            const RECT field = FieldRect();
            MoveWindow(m_edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
        }
        Redraw();
        return 0;
    case WM_SETFONT: {
        const LRESULT r = HandleCommon(message, wParam, lParam);
        if (m_edit)
            SendMessage(m_edit, WM_SETFONT, wParam, lParam);
        return r;
    }
    case WM_ENABLE:
        if (m_edit)
            EnableWindow(m_edit, BOOL(wParam));
        // A disabled combo can't keep its list open; closing it takes no item.
        if (!wParam)
            CloseUp(false);
        return HandleCommon(message, wParam, lParam);
    case WM_GETDLGCODE:
        // Without these codes the dialog would use the arrows to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (Drop() || IsDropKey(lParam) ? UINT(DLGC_WANTALLKEYS) : 0u);
    case WM_SETTEXT:
        if (m_edit) {
            SetEditText(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
            return TRUE;
        } else {
            // Without an edit, setting the text means selecting the item with that text; when none
            // matches, the selection stays.
            const int found = m_items.FindExact(-1, reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
            if (found < 0)
                return CB_ERR;
            SetSel(found, false);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (m_edit)
            return SendMessage(m_edit, message, wParam, lParam);
        const std::string text = m_sel >= 0 ? m_items.At(m_sel).text : std::string();
        if (message == WM_GETTEXTLENGTH)
            return LRESULT(text.size());
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // One place is kept for the zero: "Monday" into a buffer of 4 gives "Mon" and returns 3.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case CB_ADDSTRING:
        return Add(reinterpret_cast<const char*>(lParam), -1, true);
    case CB_INSERTSTRING:
        return Add(reinterpret_cast<const char*>(lParam), int(wParam) < 0 || int(wParam) > m_items.Count() ? -1 : int(wParam), false);
    case CB_DELETESTRING:
        if (!m_items.Valid(int(wParam)))
            return CB_ERR;
        m_items.Erase(int(wParam));
        // The selection stays on the same item: with 3 selected, deleting 1 makes it 2.
        if (m_sel == int(wParam))
            SetSel(-1, false);
        else if (m_sel > int(wParam))
            --m_sel;
        Redraw();
        return m_items.Count();
    case CB_RESETCONTENT:
        // The list closes first, while its highlight still refers to existing items.
        CloseUp(false);
        m_items.Clear();
        SetSel(-1, true);
        return CB_OKAY;
    case CB_GETCOUNT:
        return m_items.Count();
    case CB_GETCURSEL:
        return m_sel;
    case CB_SETCURSEL:
        SetSel(int(wParam), true);
        return m_items.Valid(int(wParam)) ? int(wParam) : CB_ERR;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        const int index = int(wParam);
        if (!m_items.Valid(index))
            return CB_ERR;
        const std::string& text = m_items.At(index).text;
        if (message == CB_GETLBTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
    case CB_GETITEMDATA:
        return m_items.Valid(int(wParam)) ? LRESULT(m_items.At(int(wParam)).data) : LRESULT(CB_ERR);
    case CB_SETITEMDATA:
        if (!m_items.Valid(int(wParam)))
            return CB_ERR;
        m_items.At(int(wParam)).data = uintptr_t(lParam);
        return CB_OKAY;
    case CB_FINDSTRING:
        return m_items.FindPrefix(int(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case CB_FINDSTRINGEXACT:
        return m_items.FindExact(int(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case CB_SELECTSTRING: {
        const int found = m_items.FindPrefix(int(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
        if (found >= 0)
            SetSel(found, true);
        return found;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown();
        else
            CloseUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return Drop() ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT r{};
            GetWindowRect(self, &r);
            // The list's height is added whether or not it is down, so callers get the room it
            // would take.
            r.bottom += m_dropHeight;
            *reinterpret_cast<RECT*>(lParam) = r;
        }
        return TRUE;
    case CB_LIMITTEXT:
        if (!m_edit)
            return CB_ERR;
        SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return m_edit ? SendMessage(m_edit, EM_GETSEL, wParam, lParam) : LRESULT(CB_ERR);
    case CB_SETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        SendMessage(m_edit, EM_SETSEL, WPARAM(short(LOWORD(lParam))), short(HIWORD(lParam)));
        return TRUE;
    case CB_SETITEMHEIGHT:
        if (int(wParam) == -1)
            m_fieldItemHeight = std::max(1, int(lParam));
        else if ((Style() & CBS_OWNERDRAWVARIABLE) && m_items.Valid(int(wParam)))
            m_items.At(int(wParam)).height = std::max(1, int(lParam));
        else
            m_itemHeight = std::max(1, int(lParam));
        Redraw();
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return int(wParam) == -1 ? std::max(m_fieldItemHeight, TextMeasure::For(Font()).height) : ItemHeight(int(wParam));
    case WM_COMMAND:
        // Notifications from the combo's own edit.
        if (m_edit && reinterpret_cast<HWND>(lParam) == m_edit) {
            // The edit's notifications stop here and are passed on under the combo's own codes.
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                if (!m_settingText)
                    Notify(CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!m_settingText)
                    Notify(CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                Redraw();
                Notify(CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                // Closing the list sends notifications that may destroy the combo, so the window
                // is tested before CBN_KILLFOCUS.
                CloseUp(false);
                if (IsWindow(self)) {
                    Redraw();
                    Notify(CBN_KILLFOCUS);
                }
                break;
            default:
                break;
            }
            return 1;
        }
        return HandleCommon(message, wParam, lParam);
    case WM_SETFOCUS:
        // The focus passes to the edit, whose EN_SETFOCUS then sends CBN_SETFOCUS; sending it here
        // too would double it.
        if (m_edit) {
            SetFocus(m_edit);
            SendMessage(m_edit, EM_SETSEL, 0, -1);
            return 0;
        }
        Redraw();
        Notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // With an edit, losing the focus here may just mean handing it to the edit, so
        // EN_KILLFOCUS does this work instead.
        if (!m_edit) {
            CloseUp(false);
            if (IsWindow(self)) {
                Redraw();
                Notify(CBN_KILLFOCUS);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        const RECT button = ButtonRect();
        const bool onButton = p.x >= button.left;
        if (m_edit) {
            if (GetFocus() != m_edit)
                SetFocus(m_edit);
        } else if (GetFocus() != self) {
            SetFocus(self);
        }
        // Without an edit a click anywhere works the list; with one, a click outside the button
        // just gives the edit the focus.
        if (IsWindow(self) && (onButton || !m_edit))
            Toggle();
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(UINT(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            Toggle();
            return 0;
        }
        return HandleCommon(message, wParam, lParam);
    case WM_CHAR:
        Char(UINT(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel changes the selection while the list is closed and the combo has the focus.
        // Turning it forward goes up, and at item 0 the clamp gives 0 again, so nothing is sent.
        if (!Drop() && m_items.Count() > 0 && GetFocus() == (m_edit ? m_edit : self)) {
            const int step = short(HIWORD(wParam)) > 0 ? -1 : 1;
            UserSelect(std::clamp(m_sel < 0 ? 0 : m_sel + step, 0, m_items.Count() - 1));
            return 0;
        }
        return HandleCommon(message, wParam, lParam);
    case WM_DESTROY:
        // The list is a window of its own, so it is closed along with the combo.
        CloseUp(false);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void ComboBoxControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        dc.FillSolidRect(&client, enabled ? Look::kField : Look::kFace);
        // An edit paints its own text, so the field is drawn here just for combos without one.
        if (!m_edit) {
            const RECT field = Look::Inset(FieldRect(), 1);
            // While the list is down the highlight shows there, not in the field.
            const bool highlight = HasFocus() && !Drop();
            if (OwnerDraw()) {
                // ODS_COMBOBOXEDIT lets the owner tell the closed field from a row of the list.
                DrawItem(dc, m_sel, field, ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0));
            } else {
                if (highlight)
                    dc.FillSolidRect(&field, Look::kSelection);
                if (m_sel >= 0) {
                    dc.SetTextColor(!enabled ? Look::kGrayText : highlight ? Look::kSelectionText : Look::kText);
                    RECT text{field.left + 2, field.top, field.right - 2, field.bottom};
                    const std::string& label = m_items.At(m_sel).text;
                    dc.DrawText(label.c_str(), int(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                }
                if (highlight)
                    Look::FocusRect(dc, field);
            }
        }
        Look::ArrowButton(dc, ButtonRect(), Look::Direction::Down, Drop(), enabled);
        // The edge is drawn last, so that nothing painted before covers it.
        Look::DrawEdge(dc, client, Look::Edge::Sunken);
    });
}
