// What each control tells its parent: for every control kind, a table of actions (by the user
// and by code) with the notifications each must send, in order, and nothing else.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// The sender and its id are left out, so a table checks what was sent and in which order. The
// message is part of the comparison because codes repeat between kinds: LBN_SELCHANGE and
// SB_LINEDOWN are both 1.
struct Event {
    UINT message;  // WM_COMMAND, WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
    UINT code;
    friend bool operator==(const Event& a, const Event& b) { return a.message == b.message && a.code == b.code; }
    // Used by the test library when a comparison fails. WM_NOTIFY codes are negative numbers held
    // in a UINT, so the cast to int prints TCN_SELCHANGE as -551 instead of 4294966745.
    friend std::ostream& operator<<(std::ostream& os, const Event& e)
    {
        const char* kind = e.message == WM_COMMAND ? "command" : e.message == WM_NOTIFY ? "notify" : e.message == WM_HSCROLL ? "hscroll" : "vscroll";
        return os << kind << " " << int(e.code);
    }
};

Event Cmd(UINT code) { return Event{WM_COMMAND, code}; }
Event Nfy(UINT code) { return Event{WM_NOTIFY, code}; }
Event HScroll(UINT code) { return Event{WM_HSCROLL, code}; }
Event VScroll(UINT code) { return Event{WM_VSCROLL, code}; }

// The parent: records what its control tells it. Changes of tab or tree selection are refused
// while `refuse` is set.
class Recorder : public CWnd {
public:
    std::vector<Event> events;
    // Read at the moment a notification arrives, so a test can build its control first and set
    // this just before the action.
    bool refuse = false;

    // Records a message and answers it here without calling the base class. What isn't a control's
    // notification falls through to the normal handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND:
            // For a control's notification lParam is the control's window handle. It is zero for
            // menu and accelerator commands, which are not recorded.
            if (lParam) {
                events.push_back(Cmd(HIWORD(wParam)));
                return 1;
            }
            break;
        case WM_NOTIFY: {
            // Every WM_NOTIFY structure begins with an NMHDR, so the code can be read without
            // knowing the kind of control. The structure belongs to the sender, so the code is
            // copied and the pointer is not kept.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == NM_SETFOCUS || header->code == NM_KILLFOCUS)
                return 0;  // focus moves are tested apart
            events.push_back(Nfy(header->code));
            // TRUE forbids the change for the two "changing" codes. The others get FALSE even
            // while `refuse` is set, so expanding or deleting a tree item is not held up.
            return (header->code == TCN_SELCHANGING || header->code == TVN_SELCHANGING) && refuse ? TRUE : FALSE;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // As with commands, a zero lParam means the window's own scroll bar and not a scroll
            // bar or slider control.
            if (lParam) {
                events.push_back(Event{message, LOWORD(wParam)});
                return 0;
            }
            break;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Packs client coordinates into two 16-bit halves. Negative values survive because the receiver
// reads the halves as signed: -50 travels as 0xFFCE and comes back as -50.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Sent straight to the window, so the real pointer doesn't matter and the control has handled both
// messages on return. The release carries no MK_LBUTTON because the button is up by then.
void Click(HWND hwnd, int x, int y)
{
    SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessage(hwnd, WM_LBUTTONUP, 0, At(x, y));
}

// The lParam of 1 is a repeat count of one. The release adds bits 30 and 31, "was down" and "is
// going up". Sent messages skip TranslateMessage, so no WM_CHAR follows and text has to be typed
// with Char.
void Key(HWND hwnd, UINT vk)
{
    SendMessage(hwnd, WM_KEYDOWN, vk, 1);
    SendMessage(hwnd, WM_KEYUP, vk, 0xC0000001);
}

void Char(HWND hwnd, char ch)
{
    // The cast to BYTE keeps characters above 127 from being sign-extended into a huge wParam.
    SendMessage(hwnd, WM_CHAR, BYTE(ch), 1);
}

// `prepare` may be null when the fresh control is already in the right state, but `act` is called
// without a check. An empty `expected` is a real claim: the action must send nothing.
struct Case {
    const char* what;
    std::function<void(HWND control)> prepare;  // before recording
    std::function<void(HWND control)> act;
    std::vector<Event> expected;
};

// Runs every case on a fresh control made by `make` inside a fresh recorder.
void RunTable(const char* kind, const std::function<HWND(Recorder&)>& make, const std::vector<Case>& cases)
{
    // A new parent and control for each case keep focus, selection and text from leaking between
    // cases. A failed ASSERT here ends the rest of this table, while the calling test goes on to
    // its next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kind) + ": " + c.what);
        Recorder parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0));
        const HWND control = make(parent);
        ASSERT_TRUE(IsWindow(control));
        if (c.prepare)
            c.prepare(control);
        // Notifications may be posted as well as sent. Draining the queue before the clear keeps
        // those of creation and preparation out of the record, and draining it again after the
        // action lets late ones count.
        PumpPending();
        parent.events.clear();
        c.act(control);
        PumpPending();
        EXPECT_EQ(parent.events, c.expected);
    }
}

// Creates a control of class T on the heap and hands back its handle alone. No caller deletes the
// object: m_autoDelete is set before the window exists, and that flag governs its lifetime. A
// failed creation gives nullptr, which RunTable's IsWindow check turns into a test failure.
template <typename T>
HWND Make(Recorder& parent, const char* text, DWORD style, RECT rect = RECT{10, 10, 210, 40}, UINT id = 100)
{
    auto* control = new T;
    control->m_autoDelete = true;
    if (!control->CreateControl(text, WS_CHILD | WS_VISIBLE | style, rect, &parent, id))
        return nullptr;
    return control->m_hWnd;
}

TEST(ControlNotificationsTest, SingleLineEdit)
{
    auto make = [](Recorder& p) { return Make<CEdit>(p, "", WS_BORDER | ES_AUTOHSCROLL); };
    // An edit announces a change twice, EN_UPDATE before it redraws and EN_CHANGE after, so the
    // pair is expected in this order.
    const std::vector<Event> change{Cmd(EN_UPDATE), Cmd(EN_CHANGE)};
    // The caret starts at the front after SetWindowText, so the backspace and limit cases first
    // move it to the end with EM_SETSEL 2, 2. The paste case copies its own text beforehand and so
    // doesn't depend on what the clipboard held. At the limit, 'c' adds nothing to "ab", yet the
    // usual pair is still expected, followed by EN_MAXTEXT.
    RunTable("edit", make, {
        {"setting the text from code", nullptr, [](HWND e) { SetWindowText(e, "abc"); }, change},
        {"typing a character", nullptr, [](HWND e) { Char(e, 'a'); }, change},
        {"replacing the selection from code", nullptr, [](HWND e) { SendMessage(e, EM_REPLACESEL, 0, LPARAM("x")); }, change},
        {"selecting from code", [](HWND e) { SetWindowText(e, "abc"); }, [](HWND e) { SendMessage(e, EM_SETSEL, 0, 2); }, {}},
        {"moving the caret with keys", [](HWND e) { SetWindowText(e, "abc"); }, [](HWND e) { Key(e, VK_LEFT); Key(e, VK_END); }, {}},
        {"backspace in an empty edit", nullptr, [](HWND e) { Char(e, 8); }, {}},
        {"backspace after text", [](HWND e) { SetWindowText(e, "ab"); SendMessage(e, EM_SETSEL, 2, 2); }, [](HWND e) { Char(e, 8); }, change},
        {"typing into a read-only edit", [](HWND e) { SendMessage(e, EM_SETREADONLY, TRUE, 0); }, [](HWND e) { Char(e, 'a'); Char(e, 8); }, {}},
        {"typing past the limit", [](HWND e) { SendMessage(e, EM_LIMITTEXT, 2, 0); SetWindowText(e, "ab"); SendMessage(e, EM_SETSEL, 2, 2); },
         [](HWND e) { Char(e, 'c'); }, {Cmd(EN_UPDATE), Cmd(EN_CHANGE), Cmd(EN_MAXTEXT)}},
        {"copying", [](HWND e) { SetWindowText(e, "abc"); SendMessage(e, EM_SETSEL, 0, -1); }, [](HWND e) { SendMessage(e, WM_COPY, 0, 0); }, {}},
        {"cutting", [](HWND e) { SetWindowText(e, "abc"); SendMessage(e, EM_SETSEL, 0, -1); }, [](HWND e) { SendMessage(e, WM_CUT, 0, 0); }, change},
        {"cutting with nothing selected", [](HWND e) { SetWindowText(e, "abc"); }, [](HWND e) { SendMessage(e, WM_CUT, 0, 0); }, {}},
        {"pasting", [](HWND e) { SetWindowText(e, "abc"); SendMessage(e, EM_SETSEL, 0, -1); SendMessage(e, WM_COPY, 0, 0); },
         [](HWND e) { SendMessage(e, WM_PASTE, 0, 0); }, change},
        {"changing the limit", nullptr, [](HWND e) { SendMessage(e, EM_LIMITTEXT, 5, 0); }, {}},
        {"getting and losing the focus", nullptr, [](HWND e) { SetFocus(e); SetFocus(GetParent(e)); }, {Cmd(EN_SETFOCUS), Cmd(EN_KILLFOCUS)}},
    });
}

TEST(ControlNotificationsTest, MultiLineEdit)
{
    auto make = [](Recorder& p) { return Make<CEdit>(p, "", WS_BORDER | ES_MULTILINE | ES_WANTRETURN, RECT{10, 10, 210, 110}); };
    const std::vector<Event> change{Cmd(EN_UPDATE), Cmd(EN_CHANGE)};
    // The first row is the difference from the single-line edit: a multi-line edit says nothing
    // when its whole text is set from code. Replacing the selection from code is still announced.
    // ES_WANTRETURN lets Return add a line.
    RunTable("multi-line edit", make, {
        {"setting the text from code", nullptr, [](HWND e) { SetWindowText(e, "one\r\ntwo"); }, {}},
        {"typing Return", nullptr, [](HWND e) { Char(e, '\r'); }, change},
        {"typing Tab", nullptr, [](HWND e) { Char(e, '\t'); }, change},
        {"replacing the selection from code", nullptr, [](HWND e) { SendMessage(e, EM_REPLACESEL, 0, LPARAM("x\r\ny")); }, change},
    });
}

TEST(ControlNotificationsTest, ListBox)
{
    // Three items, and none selected at first, so the first click or key that reaches an item
    // counts as a change.
    auto make = [](Recorder& p) {
        HWND list = Make<CListBox>(p, "", WS_BORDER | LBS_NOTIFY, RECT{10, 10, 210, 110});
        for (const char* item : {"alpha", "beta", "gamma"})
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(item));
        return list;
    };
    // Asks the list where the row is, so the clicks don't depend on the font. A row from 16 to 32
    // gives y = 24.
    auto yOf = [](HWND list, int index) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
        return int((r.top + r.bottom) / 2);
    };
    // A click on a list without the focus also reports LBN_SETFOCUS, so cases that aren't about
    // focus take it during preparation. The double-click case sends WM_LBUTTONDBLCLK with no press
    // before it, so that one message has to both select and report. The letter 'G' finds "gamma"
    // regardless of case.
    RunTable("list box", make, {
        {"adding an item", nullptr, [](HWND l) { SendMessage(l, LB_ADDSTRING, 0, LPARAM("delta")); }, {}},
        {"selecting from code", nullptr, [](HWND l) { SendMessage(l, LB_SETCURSEL, 1, 0); SendMessage(l, LB_SELECTSTRING, WPARAM(-1), LPARAM("g")); }, {}},
        {"clicking an item", nullptr, [&](HWND l) { Click(l, 20, yOf(l, 1)); }, {Cmd(LBN_SETFOCUS), Cmd(LBN_SELCHANGE)}},
        {"clicking the item already selected", [&](HWND l) { SetFocus(l); SendMessage(l, LB_SETCURSEL, 1, 0); },
         [&](HWND l) { Click(l, 20, yOf(l, 1)); }, {}},
        {"double-clicking an item", [](HWND l) { SetFocus(l); },
         [&](HWND l) { SendMessage(l, WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, yOf(l, 2))); }, {Cmd(LBN_SELCHANGE), Cmd(LBN_DBLCLK)}},
        {"the down key", [](HWND l) { SendMessage(l, LB_SETCURSEL, 0, 0); }, [](HWND l) { Key(l, VK_DOWN); }, {Cmd(LBN_SELCHANGE)}},
        {"the down key on the last item", [](HWND l) { SendMessage(l, LB_SETCURSEL, 2, 0); }, [](HWND l) { Key(l, VK_DOWN); }, {}},
        {"typing a first letter", nullptr, [](HWND l) { Char(l, 'G'); }, {Cmd(LBN_SELCHANGE)}},
        {"typing a letter no item starts with", nullptr, [](HWND l) { Char(l, 'z'); }, {}},
        {"emptying the list", [](HWND l) { SendMessage(l, LB_SETCURSEL, 0, 0); }, [](HWND l) { SendMessage(l, LB_RESETCONTENT, 0, 0); }, {}},
    });
    // The same control without LBS_NOTIFY, the style that makes a list box report selection
    // changes and double clicks to its parent.
    auto silent = [](Recorder& p) {
        HWND list = Make<CListBox>(p, "", WS_BORDER, RECT{10, 10, 210, 110});
        SendMessage(list, LB_ADDSTRING, 0, LPARAM("alpha"));
        SendMessage(list, LB_ADDSTRING, 0, LPARAM("beta"));
        return list;
    };
    RunTable("list box without LBS_NOTIFY", silent, {
        {"clicking an item", [](HWND l) { SetFocus(l); }, [&](HWND l) { Click(l, 20, yOf(l, 1)); }, {}},
        {"the down key", nullptr, [](HWND l) { Key(l, VK_DOWN); }, {}},
    });
}

TEST(ControlNotificationsTest, DropDownListComboBox)
{
    // The height passed for a drop-down combo box includes the dropped list, so 140 pixels leaves
    // room for the items below the field.
    auto make = [](Recorder& p) {
        HWND combo = Make<CComboBox>(p, "", CBS_DROPDOWNLIST | WS_VSCROLL, RECT{10, 10, 210, 150});
        for (const char* item : {"red", "green", "blue"})
            SendMessage(combo, CB_ADDSTRING, 0, LPARAM(item));
        return combo;
    };
    // With the list closed, an arrow key reports a selection change at once. With it open, the
    // arrow is silent and Return decides: CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE if the
    // item differs from the one chosen before. From item 0, F4, Down and Return choose item 1 and
    // give one CBN_SELCHANGE. Escape gives CBN_SELENDCANCEL instead.
    RunTable("drop-down list", make, {
        {"adding and selecting from code", nullptr,
         [](HWND c) { SendMessage(c, CB_ADDSTRING, 0, LPARAM("cyan")); SendMessage(c, CB_SETCURSEL, 1, 0); }, {}},
        {"the down key", [](HWND c) { SendMessage(c, CB_SETCURSEL, 0, 0); }, [](HWND c) { Key(c, VK_DOWN); }, {Cmd(CBN_SELCHANGE)}},
        {"the up key on the first item", [](HWND c) { SendMessage(c, CB_SETCURSEL, 0, 0); }, [](HWND c) { Key(c, VK_UP); }, {}},
        {"dropping the list and leaving it with Escape", nullptr, [](HWND c) { Key(c, VK_F4); Key(c, VK_ESCAPE); },
         {Cmd(CBN_DROPDOWN), Cmd(CBN_SELENDCANCEL), Cmd(CBN_CLOSEUP)}},
        {"choosing another item in the dropped list", [](HWND c) { SendMessage(c, CB_SETCURSEL, 0, 0); },
         [](HWND c) { Key(c, VK_F4); Key(c, VK_DOWN); Key(c, VK_RETURN); },
         {Cmd(CBN_DROPDOWN), Cmd(CBN_SELENDOK), Cmd(CBN_CLOSEUP), Cmd(CBN_SELCHANGE)}},
        {"choosing the same item in the dropped list", [](HWND c) { SendMessage(c, CB_SETCURSEL, 1, 0); },
         [](HWND c) { Key(c, VK_F4); Key(c, VK_RETURN); }, {Cmd(CBN_DROPDOWN), Cmd(CBN_SELENDOK), Cmd(CBN_CLOSEUP)}},
        {"getting and losing the focus", nullptr, [](HWND c) { SetFocus(c); SetFocus(GetParent(c)); }, {Cmd(CBN_SETFOCUS), Cmd(CBN_KILLFOCUS)}},
        {"clicking the field, then an item of the dropped list", [](HWND c) { SendMessage(c, CB_SETCURSEL, 0, 0); },
         [](HWND c) {
             Click(c, 150, 5);
             const HWND list = GetCapture();  // the dropped list holds the mouse
             // Leaves only this lambda, not the test. The comparison in RunTable still runs and
             // reports the missing events as well.
             ASSERT_NE(list, nullptr);
             const int itemHeight = int(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
             // Aims at the middle of the third row, index 2. With rows 16 pixels high, y is 1 + 32
             // + 8 = 41. The move comes first to bring the list's highlight to that row, and the
             // release then chooses it.
             SendMessage(list, WM_MOUSEMOVE, 0, At(10, 1 + 2 * itemHeight + itemHeight / 2));
             SendMessage(list, WM_LBUTTONUP, 0, At(10, 1 + 2 * itemHeight + itemHeight / 2));
             // The events don't say which item was chosen, so the index is checked here.
             EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
         },
         {Cmd(CBN_SETFOCUS), Cmd(CBN_DROPDOWN), Cmd(CBN_SELENDOK), Cmd(CBN_CLOSEUP), Cmd(CBN_SELCHANGE)}},
        {"a press outside the dropped list", [](HWND c) { SetFocus(c); },
         [](HWND c) {
             Click(c, 150, 5);
             const HWND list = GetCapture();
             ASSERT_NE(list, nullptr);
             // Both coordinates are negative, so the press lies above and to the left of the list.
             // It reaches the list all the same because it is sent to the window holding the
             // capture, and the list must close with a cancel.
             SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(-50, -50));
             EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
         },
         {Cmd(CBN_DROPDOWN), Cmd(CBN_SELENDCANCEL), Cmd(CBN_CLOSEUP)}},
    });
}

TEST(ControlNotificationsTest, EditableComboBox)
{
    // CBS_DROPDOWN gives the combo box an edit of its own, in which any text can be typed.
    auto make = [](Recorder& p) {
        HWND combo = Make<CComboBox>(p, "", CBS_DROPDOWN | WS_VSCROLL, RECT{10, 10, 210, 150});
        for (const char* item : {"irc.one.example", "irc.two.example"})
            SendMessage(combo, CB_ADDSTRING, 0, LPARAM(item));
        return combo;
    };
    // The edit is a child window of the combo box. Typing has to go to it directly, as the combo
    // box itself doesn't hold the caret.
    auto edit = [](HWND combo) { return GetWindow(combo, GW_CHILD); };
    // The edit's parent is the combo box, so the recorder hears of typing as CBN_EDITUPDATE and
    // CBN_EDITCHANGE, not as EN_ codes. Text set from code is silent here, unlike in a single-line
    // edit on its own.
    RunTable("editable drop-down", make, {
        {"typing into its edit", nullptr, [&](HWND c) { Char(edit(c), 'x'); }, {Cmd(CBN_EDITUPDATE), Cmd(CBN_EDITCHANGE)}},
        {"selecting from code, which sets the edit's text", nullptr, [](HWND c) { SendMessage(c, CB_SETCURSEL, 1, 0); }, {}},
        {"setting the text from code", nullptr, [](HWND c) { SetWindowText(c, "other"); }, {}},
        {"the down key in its edit", [](HWND c) { SendMessage(c, CB_SETCURSEL, 0, 0); }, [&](HWND c) { Key(edit(c), VK_DOWN); }, {Cmd(CBN_SELCHANGE)}},
    });
}

TEST(ControlNotificationsTest, Buttons)
{
    auto push = [](Recorder& p) { return Make<CButton>(p, "Push", BS_PUSHBUTTON | WS_TABSTOP); };
    // A click is reported on release, so a press and release, by mouse or space bar, make one
    // BN_CLICKED. BM_CLICK does the same from code, but not on a disabled button.
    RunTable("push button", push, {
        {"a click", nullptr, [](HWND b) { Click(b, 5, 5); }, {Cmd(BN_CLICKED)}},
        {"BM_CLICK", nullptr, [](HWND b) { SendMessage(b, BM_CLICK, 0, 0); }, {Cmd(BN_CLICKED)}},
        {"pressing inside and releasing outside", nullptr,
         [](HWND b) {
             // The button is 200 pixels wide, so x = 500 is well outside it. The button holds the
             // mouse after the press, which is why it would be sent the move and release, and
             // letting go out there cancels the click.
             SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
             SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(500, 5));
             SendMessage(b, WM_LBUTTONUP, 0, At(500, 5));
         },
         {}},
        {"the space bar", [](HWND b) { SetFocus(b); }, [](HWND b) { Key(b, VK_SPACE); }, {Cmd(BN_CLICKED)}},
        {"a click on a disabled button", [](HWND b) { EnableWindow(b, FALSE); }, [](HWND b) { SendMessage(b, BM_CLICK, 0, 0); }, {}},
    });
    // BS_AUTOCHECKBOX changes its own mark when clicked, so the parent has no need to set it.
    // Setting the mark from code is silent.
    auto check = [](Recorder& p) { return Make<CButton>(p, "Check", BS_AUTOCHECKBOX); };
    RunTable("check box", check, {
        {"checking from code", nullptr, [](HWND b) { SendMessage(b, BM_SETCHECK, BST_CHECKED, 0); }, {}},
        {"a click", nullptr, [](HWND b) { Click(b, 5, 5); }, {Cmd(BN_CLICKED)}},
    });
    // WS_GROUP on the first button alone puts both in one group. The cases act on the first, and
    // the second is there so the group has another member to clear.
    auto radios = [](Recorder& p) {
        HWND first = Make<CButton>(p, "One", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 110, 30}, 100);
        Make<CButton>(p, "Two", BS_AUTORADIOBUTTON, RECT{10, 40, 110, 60}, 101);
        return first;
    };
    // A click is reported even when the radio is already checked, so a parent can't take
    // BN_CLICKED to mean that the choice changed.
    RunTable("radio button", radios, {
        {"checking from code", nullptr, [](HWND b) { SendMessage(b, BM_SETCHECK, BST_CHECKED, 0); }, {}},
        {"a click", nullptr, [](HWND b) { Click(b, 5, 5); }, {Cmd(BN_CLICKED)}},
        {"a click on the radio already checked", [](HWND b) { SendMessage(b, BM_SETCHECK, BST_CHECKED, 0); }, [](HWND b) { Click(b, 5, 5); },
         {Cmd(BN_CLICKED)}},
    });
    // Push buttons report focus moves only with BS_NOTIFY. Clicks don't need it.
    auto notify = [](Recorder& p) { return Make<CButton>(p, "Notify", BS_PUSHBUTTON | BS_NOTIFY); };
    RunTable("button with BS_NOTIFY", notify, {
        {"getting and losing the focus", nullptr, [](HWND b) { SetFocus(b); SetFocus(GetParent(b)); }, {Cmd(BN_SETFOCUS), Cmd(BN_KILLFOCUS)}},
    });
}

TEST(ControlNotificationsTest, Statics)
{
    auto notify = [](Recorder& p) { return Make<CStatic>(p, "Colour", SS_LEFT | SS_NOTIFY); };
    // The double-click case sends WM_LBUTTONDBLCLK alone, so STN_DBLCLK stands without an
    // STN_CLICKED before it.
    RunTable("static with SS_NOTIFY", notify, {
        {"a click", nullptr, [](HWND s) { Click(s, 5, 5); }, {Cmd(STN_CLICKED)}},
        {"a double click", nullptr, [](HWND s) { SendMessage(s, WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5)); }, {Cmd(STN_DBLCLK)}},
        {"setting the text", nullptr, [](HWND s) { SetWindowText(s, "other"); }, {}},
    });
    // Without SS_NOTIFY a static keeps mouse clicks to itself.
    auto plain = [](Recorder& p) { return Make<CStatic>(p, "Label", SS_LEFT); };
    RunTable("plain static", plain, {
        {"a click", nullptr, [](HWND s) { Click(s, 5, 5); }, {}},
    });
}

TEST(ControlNotificationsTest, SliderScrollBarAndProgress)
{
    // The range is set before the position because a slider holds its position within its range:
    // against the default maximum of 100, 128 would be cut down. In 0 to 256 it puts the thumb in
    // the middle.
    auto slider = [](Recorder& p) {
        HWND s = Make<CSliderCtrl>(p, "", WS_TABSTOP, RECT{10, 10, 210, 40});
        SendMessage(s, TBM_SETRANGEMIN, FALSE, 0);
        SendMessage(s, TBM_SETRANGEMAX, TRUE, 256);
        SendMessage(s, TBM_SETPOS, TRUE, 128);
        return s;
    };
    // The kind of movement comes first and TB_ENDTRACK closes each gesture. The channel click at x
    // = 195 lies right of the thumb, which sits near 100 in a slider 200 pixels wide, so it pages
    // up in value with TB_PAGEDOWN.
    RunTable("slider", slider, {
        {"setting the position and range from code", nullptr,
         [](HWND s) { SendMessage(s, TBM_SETPOS, TRUE, 10); SendMessage(s, TBM_SETRANGEMAX, TRUE, 100); }, {}},
        {"the right key", nullptr, [](HWND s) { Key(s, VK_RIGHT); }, {HScroll(TB_LINEDOWN), HScroll(TB_ENDTRACK)}},
        {"the home key", nullptr, [](HWND s) { Key(s, VK_HOME); }, {HScroll(TB_TOP), HScroll(TB_ENDTRACK)}},
        {"a click on the channel right of the thumb", nullptr, [](HWND s) { Click(s, 195, 15); }, {HScroll(TB_PAGEDOWN), HScroll(TB_ENDTRACK)}},
        {"dragging the thumb", nullptr,
         [](HWND s) {
             SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 15));  // the thumb sits mid-way
             SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, At(150, 15));
             SendMessage(s, WM_LBUTTONUP, 0, At(150, 15));
             // A slider moves its own position while dragged. The exact value depends on the thumb
             // and channel sizes, so the check asks only that it grew.
             EXPECT_GT(SendMessage(s, TBM_GETPOS, 0, 0), 128);
         },
         {HScroll(TB_THUMBTRACK), HScroll(TB_THUMBPOSITION), HScroll(TB_ENDTRACK)}},
    });
    // A bar 16 pixels wide and 200 high, left at position 0 so that the thumb rests against the up
    // arrow. That makes y = 195 the down arrow and y = 150 the track below the thumb.
    auto bar = [](Recorder& p) {
        HWND b = Make<CScrollBar>(p, "", SBS_VERT, RECT{10, 10, 26, 210});
        SendMessage(b, SBM_SETRANGE, 0, 100);
        return b;
    };
    RunTable("scroll bar", bar, {
        {"setting the position from code", nullptr, [](HWND b) { SendMessage(b, SBM_SETPOS, 50, TRUE); }, {}},
        {"a click on the down arrow", nullptr, [](HWND b) { Click(b, 8, 195); }, {VScroll(SB_LINEDOWN), VScroll(SB_ENDSCROLL)}},
        {"a click on the track below the thumb", nullptr, [](HWND b) { Click(b, 8, 150); }, {VScroll(SB_PAGEDOWN), VScroll(SB_ENDSCROLL)}},
        {"dragging the thumb", nullptr,
         [](HWND b) {
             SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(8, 20));  // the thumb at position 0
             SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(8, 60));
             SendMessage(b, WM_LBUTTONUP, 0, At(8, 60));
             // Unlike the slider, a scroll bar reports where the thumb was dragged and leaves it
             // to the parent to set the position.
             EXPECT_EQ(SendMessage(b, SBM_GETPOS, 0, 0), 0) << "the parent moves the position, not the bar";
         },
         {VScroll(SB_THUMBTRACK), VScroll(SB_THUMBPOSITION), VScroll(SB_ENDSCROLL)}},
    });
    auto progress = [](Recorder& p) { return Make<CProgressCtrl>(p, "", 0); };
    RunTable("progress bar", progress, {
        {"moving it", nullptr, [](HWND b) {
             // The range and position are beyond 65535, so they need the 32-bit form of the range
             // message. A progress bar has nothing to tell its parent, whether it is moved or
             // clicked.
             SendMessage(b, PBM_SETRANGE32, 0, 100000);
             SendMessage(b, PBM_SETPOS, 70000, 0);
             SendMessage(b, PBM_STEPIT, 0, 0);
             Click(b, 5, 5);
         }, {}},
    });
}

TEST(ControlNotificationsTest, TabControl)
{
    auto make = [](Recorder& p) {
        HWND tabs = Make<CTabCtrl>(p, "", WS_TABSTOP, RECT{10, 10, 310, 110});
        for (const char* title : {"One", "Two", "Three"}) {
            // Only the text is marked as valid, so the other fields are ignored. Inserting just
            // reads the string, which is why the const_cast does no harm. Index 9 is past the end,
            // so each tab is appended and the order stays One, Two, Three, with the first chosen.
            TCITEM item{TCIF_TEXT, 0, 0, const_cast<char*>(title), 0, -1, 0};
            SendMessage(tabs, TCM_INSERTITEM, 9, LPARAM(&item));
        }
        return tabs;
    };
    // Tab widths follow their titles, so the point to click is worked out from the rectangle the
    // control reports.
    auto tabCentre = [](HWND tabs, int index) {
        RECT r{};
        SendMessage(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // A mouse or keyboard choice first asks with TCN_SELCHANGING and then reports with
    // TCN_SELCHANGE. Choosing from code does neither, so code that switches tabs has to update its
    // own page.
    RunTable("tab control", make, {
        {"choosing from code", nullptr, [](HWND t) { SendMessage(t, TCM_SETCURSEL, 2, 0); }, {}},
        {"clicking another tab", nullptr, [&](HWND t) { const POINT p = tabCentre(t, 1); Click(t, p.x, p.y); },
         {Nfy(TCN_SELCHANGING), Nfy(TCN_SELCHANGE)}},
        {"clicking the chosen tab", nullptr, [&](HWND t) { const POINT p = tabCentre(t, 0); Click(t, p.x, p.y); }, {}},
        {"the right key", nullptr, [](HWND t) { Key(t, VK_RIGHT); }, {Nfy(TCN_SELCHANGING), Nfy(TCN_SELCHANGE)}},
    });
    // A parent that refuses keeps the old tab.
    Recorder parent;
    // Done outside RunTable because the parent must be told to refuse, and the table keeps its
    // recorder to itself.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0));
    HWND tabs = make(parent);
    parent.refuse = true;
    const POINT p = tabCentre(tabs, 1);
    Click(tabs, p.x, p.y);
    // The question is asked and nothing follows it. The record was not cleared after the tabs were
    // made, so this also shows that making them sent nothing.
    EXPECT_EQ(parent.events, (std::vector<Event>{Nfy(TCN_SELCHANGING)}));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
}

TEST(ControlNotificationsTest, TreeControl)
{
    // Holds "Y" of the newest tree. The lambda below sets it again for each tree, and RunTable
    // makes the tree before it prepares or acts, so the cases see a handle that belongs to their
    // own control.
    HTREEITEM child = nullptr;
    auto make = [&](Recorder& p) {
        HWND tree = Make<CTreeCtrl>(p, "", WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, RECT{10, 10, 260, 210});
        // The cast holds because Make created this window with a CTreeCtrl object behind it.
        auto* ctrl = static_cast<CTreeCtrl*>(CWnd::FromHandle(tree));
        HTREEITEM root = ctrl->InsertItem("Z");
        child = ctrl->InsertItem("Y", root);
        ctrl->InsertItem("X", child);
        return tree;
    };
    auto ctrl = [](HWND t) { return static_cast<CTreeCtrl*>(CWnd::FromHandle(t)); };
    // TRUE asks for the rectangle of the text alone. A few pixels right of its left edge is then
    // the label, and 9 pixels left of it is the expand button.
    auto rootRow = [&](HWND t) {
        RECT r{};
        ctrl(t)->GetItemRect(ctrl(t)->GetRootItem(), &r, TRUE);
        return r;
    };
    // Selecting is announced even from code, unlike in tabs and lists, but expanding is announced
    // only when the user does it. A click on the text gives NM_CLICK before the selection changes,
    // and one on the button gives just the expanding pair. "Y" has one child, "X", so deleting "Y"
    // sends two TVN_DELETEITEM, with the selection moving off "Y" between them.
    RunTable("tree", make, {
        {"inserting and expanding from code", nullptr, [&](HWND t) { ctrl(t)->InsertItem("W"); ctrl(t)->Expand(ctrl(t)->GetRootItem(), TVE_EXPAND); }, {}},
        {"selecting from code", nullptr, [&](HWND t) { ctrl(t)->SelectItem(ctrl(t)->GetRootItem()); },
         {Nfy(TVN_SELCHANGING), Nfy(TVN_SELCHANGED)}},
        {"selecting the selected item again from code", [&](HWND t) { ctrl(t)->SelectItem(ctrl(t)->GetRootItem()); },
         [&](HWND t) { ctrl(t)->SelectItem(ctrl(t)->GetRootItem()); }, {}},
        {"clicking an item's text", nullptr, [&](HWND t) { const RECT r = rootRow(t); Click(t, r.left + 3, (r.top + r.bottom) / 2); },
         {Nfy(NM_CLICK), Nfy(TVN_SELCHANGING), Nfy(TVN_SELCHANGED)}},
        {"clicking an item's button", nullptr, [&](HWND t) { const RECT r = rootRow(t); Click(t, r.left - 9, (r.top + r.bottom) / 2); },
         {Nfy(TVN_ITEMEXPANDING), Nfy(TVN_ITEMEXPANDED)}},
        {"the down key", [&](HWND t) { ctrl(t)->SelectItem(ctrl(t)->GetRootItem()); ctrl(t)->Expand(ctrl(t)->GetRootItem(), TVE_EXPAND); },
         [](HWND t) { Key(t, VK_DOWN); }, {Nfy(TVN_SELCHANGING), Nfy(TVN_SELCHANGED)}},
        {"deleting the selected item", [&](HWND t) { ctrl(t)->SelectItem(child); },
         [&](HWND t) { ctrl(t)->DeleteItem(child); }, {Nfy(TVN_DELETEITEM), Nfy(TVN_SELCHANGING), Nfy(TVN_SELCHANGED), Nfy(TVN_DELETEITEM)}},
    });
    // A refused change keeps the selection where it was.
    Recorder parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0));
    HWND tree = make(parent);
    parent.refuse = true;
    // A new tree has nothing selected, so a refused change must leave the selection null.
    // SelectItem reports the refusal by returning FALSE.
    EXPECT_FALSE(ctrl(tree)->SelectItem(ctrl(tree)->GetRootItem()));
    EXPECT_EQ(ctrl(tree)->GetSelectedItem(), nullptr);
}

}  // namespace
