/*
 * Plays the user for modal dialogs, file and colour dialogs and popup menus. The Expect methods
 * append to one queue shared by all four kinds, and the Answer methods, overridden from
 * ModalAutomation, look only at its front entry, so the order across kinds matters. A dialog's
 * entry is an action run with a DialogDriver, which finds controls by id and works them with
 * window messages; the other kinds give back a plain value. Each request is recorded before its
 * answer is used, and mismatches are reported as gtest failures.
 */
#include "support/HeadlessDialogs.h"

#include "display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

CString TextOf(HWND hwnd)
{
    CString text;
    const int length = GetWindowTextLength(hwnd);
    char* buffer = text.GetBuffer(length);
    // GetBuffer leaves room for a terminator beyond the length asked for, hence length + 1 here;
    // ReleaseBuffer then measures the text up to that terminator.
    GetWindowText(hwnd, buffer, length + 1);
    text.ReleaseBuffer();
    return text;
}

CString ClassOf(HWND hwnd)
{
    char name[64];
    GetClassName(hwnd, name, sizeof name);
    return name;
}

bool Is(HWND hwnd, const char* kind)
{
    return ClassOf(hwnd).CompareNoCase(kind) == 0;
}

// A menu text as it shows: without mnemonic marks and shortcut.
CString Plain(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch == '\t')
            break;
        // The mark is dropped and the character after it copied without a look, so a doubled mark
        // gives one: "Save && E&xit", a tab and "Ctrl+Q" become "Save & Exit". A mark at the very
        // end is kept.
        if (ch == '&' && i + 1 < text.GetLength()) {
            out += text[++i];
            continue;
        }
        out += ch;
    }
    return out;
}

// Searches depth first in menu order and returns the first match. An item with a submenu is never
// matched by its own text, only searched. 0 means not found, so an item whose id is 0 looks the
// same as none.
UINT FindMenuItem(const std::vector<MenuItemRecord>& items, const CString& text)
{
    for (const MenuItemRecord& item : items) {
        if (!item.submenu.empty()) {
            if (UINT id = FindMenuItem(item.submenu, text))
                return id;
        } else if (!(item.flags & MF_SEPARATOR) && Plain(item.text) == text) {
            return item.id;
        }
    }
    return 0;
}

}  // namespace

// An id may occur more than once, so the first visible match wins and the first hidden one is only
// the fallback. The pointer leads into controls and lasts only as long as that vector is
// unchanged.
const ShownControl* ShownDialog::Control(UINT id) const
{
    const ShownControl* any = nullptr;
    for (const ShownControl& control : controls) {
        if (control.id != id)
            continue;
        if (control.visible)
            return &control;
        if (!any)
            any = &control;
    }
    return any;
}

// Follows the same rule as ShownDialog::Control, but on the live windows. The failure for a
// missing control is added here, so callers just return on null and don't report it again.
HWND DialogDriver::Item(int id) const
{
    HWND found = nullptr;
    for (HWND control : DialogControls(m_dialog)) {
        if (GetDlgCtrlID(control) != id)
            continue;
        if (IsWindowVisible(control))
            return control;
        if (!found)
            found = control;
    }
    if (!found)
        ADD_FAILURE() << "dialog \"" << TextOf(m_dialog).c_str() << "\" has no control " << id;
    return found;
}

// Sends WM_COMMAND as a control does, with the id in the low word and the code in the high one, to
// the control's own parent, which need not be m_dialog. A zero result is taken as not handled, and
// the same values then go to RouteControlCommand.
void DialogDriver::Notify(HWND control, WORD code) const
{
    const HWND parent = GetParent(control);
    const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(control), code);
    if (!SendMessage(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control)))
        RouteControlCommand(CWnd::FromHandle(parent), wParam, reinterpret_cast<LPARAM>(control));
}

void DialogDriver::SetText(int id, const char* text)
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return;
    if (Is(hwnd, "ComboBox")) {
        // The text typed into a combo box lives in a child edit, found by its id 1001. A combo
        // without that child, such as a plain drop-down list, is reported instead.
        if (HWND edit = GetDlgItem(hwnd, 1001))
            hwnd = edit;
        else {
            ADD_FAILURE() << "combo box " << id << " cannot be typed into";
            return;
        }
    }
    if (!Is(hwnd, "Edit")) {
        SetWindowText(hwnd, text);
        return;
    }
    // From 0 to -1 selects the whole text, so the message after it replaces everything instead of
    // inserting at the caret.
    SendMessage(hwnd, EM_SETSEL, 0, -1);
    // Pasting over the text is a change by the user, whatever the edit's kind; an empty text
    // is a deletion of the selection.
    if (text && *text)
        SendMessage(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    else
        SendMessage(hwnd, WM_CLEAR, 0, 0);
}

void DialogDriver::Click(int id)
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return;
    // A message sent straight to the window bypasses the input handling that keeps a user from
    // clicking a disabled control, so the state is checked here.
    if (!IsWindowEnabled(hwnd)) {
        ADD_FAILURE() << "control " << id << " of \"" << TextOf(m_dialog).c_str() << "\" is disabled and cannot be clicked";
        return;
    }
    // BM_CLICK is a button message, so a static gets the press and release of the mouse itself.
    if (Is(hwnd, "Static")) {
        SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
        return;
    }
    SendMessage(hwnd, BM_CLICK, 0, 0);
}

void DialogDriver::SetCheck(int id, int state)
{
    // Three clicks suffice to go round a three-state box; from 0 to 2 takes two, by way of 1. A
    // click may close the dialog, so the window is tested before each look at the control, and a
    // closed dialog is not reported as a failure.
    for (int i = 0; i < 3 && IsWindow(m_dialog) && Checked(id) != state; ++i)
        Click(id);
    if (IsWindow(m_dialog) && Checked(id) != state)
        ADD_FAILURE() << "check box " << id << " does not take state " << state;
}

void DialogDriver::Select(int id, int index)
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return;
    if (Is(hwnd, "ComboBox")) {
        if (SendMessage(hwnd, CB_SETCURSEL, WPARAM(index), 0) < 0)
            ADD_FAILURE() << "combo box " << id << " has no item " << index;
        // CB_SETCURSEL and LB_SETCURSEL change the selection without notifying the parent, so the
        // notification that a user's choice causes is sent separately.
        Notify(hwnd, CBN_SELCHANGE);
        return;
    }
    if (SendMessage(hwnd, LB_SETCURSEL, WPARAM(index), 0) < 0)
        ADD_FAILURE() << "list box " << id << " has no item " << index;
    // A list box reports to its parent only when it has the LBS_NOTIFY style, so without it the
    // dialog hears nothing, as with a real click.
    if (GetWindowStyle(hwnd) & LBS_NOTIFY)
        Notify(hwnd, LBN_SELCHANGE);
}

void DialogDriver::SelectString(int id, const char* text)
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return;
    const bool combo = Is(hwnd, "ComboBox");
    // Starting at -1 searches from the first item. The exact variants compare whole items without
    // regard to case, where the plain ones would accept a prefix.
    const int index = int(SendMessage(hwnd, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text)));
    if (index < 0) {
        ADD_FAILURE() << "control " << id << " has no item \"" << text << "\"";
        return;
    }
    Select(id, index);
}

// The selection comes first, as the first press of a real double click makes it. Its notification
// runs the dialog's own code, so the control is looked up afresh before LBN_DBLCLK is sent.
void DialogDriver::DoubleClick(int id, int index)
{
    Select(id, index);
    HWND hwnd = Item(id);
    if (hwnd && IsWindow(hwnd) && (GetWindowStyle(hwnd) & LBS_NOTIFY))
        Notify(hwnd, LBN_DBLCLK);
}

void DialogDriver::SelectTreeItem(int id, const char* text)
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return;
    // Goes along the siblings and down into each one's children before the next sibling, so of
    // several items with the same text the topmost wins. It is a std::function because the lambda
    // has to call itself.
    std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM item) -> HTREEITEM {
        for (; item; item = reinterpret_cast<HTREEITEM>(SendMessage(hwnd, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            char buffer[512];
            TVITEM tv{TVIF_TEXT, item, 0, 0, buffer, sizeof buffer, 0, 0, 0, 0};
            SendMessage(hwnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
            if (CString(buffer) == text)
                return item;
            HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessage(hwnd, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
            if (HTREEITEM found = search(child))
                return found;
        }
        return nullptr;
    };
    HTREEITEM found = search(reinterpret_cast<HTREEITEM>(SendMessage(hwnd, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    if (!found) {
        ADD_FAILURE() << "tree " << id << " has no item \"" << text << "\"";
        return;
    }
    SendMessage(hwnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
}

void DialogDriver::Key(UINT vk, UINT modifier)
{
    Press(modifier ? std::vector<UINT>{modifier} : std::vector<UINT>{}, vk);
}

// Keys are released in the reverse of the order they were pressed, as on a keyboard: with Ctrl and
// Shift held around S, the order is Ctrl, Shift, S down, then S, Shift, Ctrl up. The text is typed
// while all of them are still down.
void DialogDriver::Press(const std::vector<UINT>& held, UINT vk, const char* typed)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    if (!display) {
        ADD_FAILURE() << "keys need the headless display";
        return;
    }
    for (UINT key : held)
        display->KeyDown(key);
    if (vk)
        display->KeyDown(vk);
    display->Type(typed);
    if (vk)
        display->KeyUp(vk);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        display->KeyUp(*it);
    DispatchUntilIdle();
}

void DialogDriver::Type(const char* text)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    if (!display) {
        ADD_FAILURE() << "typing needs the headless display";
        return;
    }
    display->Type(text);
    DispatchUntilIdle();
}

CString DialogDriver::Text(int id) const
{
    HWND hwnd = Item(id);
    return hwnd ? TextOf(hwnd) : CString();
}

// A missing control gives 0, the same as an unchecked box, but Item has then already failed the
// test.
int DialogDriver::Checked(int id) const
{
    HWND hwnd = Item(id);
    return hwnd ? int(SendMessage(hwnd, BM_GETCHECK, 0, 0)) : 0;
}

bool DialogDriver::Enabled(int id) const
{
    HWND hwnd = Item(id);
    return hwnd && IsWindowEnabled(hwnd);
}

bool DialogDriver::Visible(int id) const
{
    HWND hwnd = Item(id);
    return hwnd && IsWindowVisible(hwnd);
}

// -1 stands both for a missing control and for a list with nothing selected, since CB_ERR and
// LB_ERR have that value.
int DialogDriver::Selection(int id) const
{
    HWND hwnd = Item(id);
    if (!hwnd)
        return -1;
    return int(SendMessage(hwnd, Is(hwnd, "ComboBox") ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

std::vector<CString> DialogDriver::Items(int id) const
{
    std::vector<CString> out;
    HWND hwnd = Item(id);
    if (!hwnd)
        return out;
    const bool combo = Is(hwnd, "ComboBox");
    const int count = int(SendMessage(hwnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // An error gives -1 here. It is raised to 0 below because GetBuffer needs a size that is
        // not negative, and ReleaseBuffer would take -1 as a request to measure the text.
        const int length = int(SendMessage(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(i), 0));
        CString text;
        char* buffer = text.GetBuffer(std::max(length, 0));
        SendMessage(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        text.ReleaseBuffer(std::max(length, 0));
        out.push_back(text);
    }
    return out;
}

// Copies the state into plain values, so that a test can still look at a dialog after its windows
// are gone.
ShownDialog DialogDriver::Snapshot() const
{
    ShownDialog shown;
    shown.caption = TextOf(m_dialog);
    shown.templateId = GetDialogTemplateId(m_dialog);
    for (HWND control : DialogControls(m_dialog)) {
        ShownControl c;
        c.id = UINT(GetDlgCtrlID(control));
        c.kind = ClassOf(control);
        c.text = TextOf(control);
        c.enabled = IsWindowEnabled(control) != FALSE;
        c.visible = IsWindowVisible(control) != FALSE;
        if (c.kind == "Button")
            c.check = int(SendMessage(control, BM_GETCHECK, 0, 0));
        if (c.kind == "ListBox" || c.kind == "ComboBox") {
            const bool combo = c.kind == "ComboBox";
            const int count = int(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                const int length = int(SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(i), 0));
                CString text;
                char* buffer = text.GetBuffer(std::max(length, 0));
                SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
                text.ReleaseBuffer(std::max(length, 0));
                c.items.push_back(text);
            }
            c.selection = int(SendMessage(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
        }
        shown.controls.push_back(std::move(c));
    }
    return shown;
}

// The automation in force before is kept and put back by the destructor, so objects may nest if
// they are destroyed in the reverse order of their making. The inner one's queue alone is used
// meanwhile.
HeadlessDialogs::HeadlessDialogs() : m_previous(GetModalAutomation())
{
    SetModalAutomation(this);
}

HeadlessDialogs::~HeadlessDialogs()
{
    SetModalAutomation(m_previous);
    if (!m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " expected dialog, menu or file answer(s) never asked for";
}

void HeadlessDialogs::ExpectDialog(const char* caption, Action action)
{
    Answer answer;
    answer.kind = Kind::Dialog;
    answer.caption = caption ? caption : "";
    answer.action = std::move(action);
    m_queue.push_back(std::move(answer));
}

// A template of 0 counts as not given. AnswerDialog then goes by the caption, which is empty here,
// so any dialog would fit.
void HeadlessDialogs::ExpectDialog(UINT templateId, Action action)
{
    Answer answer;
    answer.kind = Kind::Dialog;
    answer.templateId = templateId;
    answer.action = std::move(action);
    m_queue.push_back(std::move(answer));
}

void HeadlessDialogs::ExpectFileDialog(const char* path)
{
    Answer answer;
    answer.kind = Kind::File;
    answer.path = path;
    m_queue.push_back(answer);
}

void HeadlessDialogs::ExpectFileDialogCancel()
{
    Answer answer;
    answer.kind = Kind::File;
    answer.ok = false;
    m_queue.push_back(answer);
}

void HeadlessDialogs::ExpectColorDialog(COLORREF colour)
{
    Answer answer;
    answer.kind = Kind::Colour;
    answer.colour = colour;
    m_queue.push_back(answer);
}

void HeadlessDialogs::ExpectColorDialogCancel()
{
    Answer answer;
    answer.kind = Kind::Colour;
    answer.ok = false;
    m_queue.push_back(answer);
}

// An id of 0 gives the caller the same result as ExpectMenuDismissed.
void HeadlessDialogs::ExpectMenu(UINT id)
{
    Answer answer;
    answer.kind = Kind::Menu;
    answer.menuId = id;
    m_queue.push_back(answer);
}

// The text is compared with what Plain leaves of the item, so it is written without mark or
// shortcut. An empty text falls through to the menu id, which is 0, and acts as a dismissal.
void HeadlessDialogs::ExpectMenuItem(const char* text)
{
    Answer answer;
    answer.kind = Kind::Menu;
    answer.menuText = text;
    m_queue.push_back(answer);
}

void HeadlessDialogs::ExpectMenuDismissed()
{
    Answer answer;
    answer.kind = Kind::Menu;
    answer.ok = false;
    m_queue.push_back(answer);
}

// kNames is indexed by Kind and must keep its order. On a mismatch the front entry stays queued,
// so it can still answer a later request of its own kind; if none comes, the destructor reports
// it.
std::optional<HeadlessDialogs::Answer> HeadlessDialogs::Take(Kind kind, const char* what)
{
    static const char* const kNames[] = {"dialog", "file dialog", "colour dialog", "popup menu"};
    if (m_queue.empty() || m_queue.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << kNames[int(kind)] << " \"" << (what ? what : "") << "\""
                      << (m_queue.empty() ? "" : CString(" while a ") + kNames[int(m_queue.front().kind)] + " was expected").c_str();
        return std::nullopt;
    }
    Answer answer = std::move(m_queue.front());
    m_queue.pop_front();
    return answer;
}

bool HeadlessDialogs::AnswerDialog(HWND dialog)
{
    DialogDriver driver(dialog);
    ShownDialog shown = driver.Snapshot();
    // m_lastDialog is set only when an answer is taken, so meeting the same handle again means
    // that the action left the dialog open. A further fitting entry is still used, which lets a
    // dialog be worked in several steps; without one, this only picks the wording of the failure.
    const bool again = !m_dialogs.empty() && m_lastDialog == dialog;
    // A template id, when given, decides alone; otherwise the caption must be equal, and an empty
    // one fits any dialog.
    const bool fits = !m_queue.empty() && m_queue.front().kind == Kind::Dialog &&
                      (m_queue.front().templateId ? m_queue.front().templateId == shown.templateId
                                                  : (m_queue.front().caption.IsEmpty() || m_queue.front().caption == shown.caption));
    if (!fits) {
        if (again)
            ADD_FAILURE() << "dialog \"" << shown.caption.c_str() << "\" stayed open after its answer";
        else
            ADD_FAILURE() << "unexpected dialog \"" << shown.caption.c_str() << "\" (template " << shown.templateId << ")";
        m_dialogs.push_back(std::move(shown));
        return false;
    }
    // The entry leaves the queue and the dialog is recorded before the action runs, because the
    // action may open another dialog and so enter this method again. That inner call must find the
    // next entry in front, and Dialogs() then lists the outer dialog first.
    Answer answer = std::move(m_queue.front());
    m_queue.pop_front();
    m_dialogs.push_back(std::move(shown));
    m_lastDialog = dialog;
    if (answer.action)
        answer.action(driver);
    return true;
}

std::optional<FileDialogAnswer> HeadlessDialogs::AnswerFileDialog(const FileDialogRequest& request)
{
    m_files.push_back(request);
    std::optional<Answer> answer = Take(Kind::File, request.title);
    // No value means that no answer was queued, which differs from a queued cancel: that one
    // returns a value with ok false.
    if (!answer)
        return std::nullopt;
    return FileDialogAnswer{answer->ok, answer->path};
}

std::optional<ColorDialogAnswer> HeadlessDialogs::AnswerColorDialog(const ColorDialogRequest& request)
{
    m_colours.push_back(request);
    std::optional<Answer> answer = Take(Kind::Colour, "Color");
    if (!answer)
        return std::nullopt;
    return ColorDialogAnswer{answer->ok, answer->colour};
}

std::optional<UINT> HeadlessDialogs::AnswerPopupMenu(const PopupMenuRequest& request)
{
    m_menus.push_back(request);
    // The string made by Plain lives until the end of this whole statement, so the pointer stays
    // valid while Take uses it.
    std::optional<Answer> answer = Take(Kind::Menu, request.items.empty() ? "" : Plain(request.items.front().text).c_str());
    if (!answer)
        return std::nullopt;
    if (!answer->ok)
        return 0u;
    // A text takes precedence over an id. If no item has it, the test fails and the menu returns
    // 0, as if dismissed.
    if (!answer->menuText.IsEmpty()) {
        const UINT id = FindMenuItem(request.items, answer->menuText);
        if (!id)
            ADD_FAILURE() << "the popup menu has no item \"" << answer->menuText.c_str() << "\"";
        return id;
    }
    return answer->menuId;
}
