// A dialog worked with the keyboard only, through the display's keys: Tab and Shift+Tab move
// the focus through the tab stops in order (also out of a multi-line edit, where Ctrl+Tab and
// Ctrl+Enter type), a radio group is entered at its checked button and the arrows move within
// it, Alt with an underlined letter reaches its control (the letter alone does while the focus
// is on a control that takes no characters), Enter presses the default button (or the push
// button that has the focus), Escape cancels, and Ctrl+Z undoes typing.
#include "Framework.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum : UINT { kName = 100, kCheck = 101, kLabel = 102, kNick = 103, kFirstRadio = 104, kSecondRadio = 105 };

const DialogItemTemplate kItems[] = {
    {"EDIT", kName, 10, 10, 100, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", kCheck, 10, 28, 100, 10, "&Check me", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"STATIC", kLabel, 10, 44, 40, 9, "&Nick:", SS_LEFT},
    {"EDIT", kNick, 50, 42, 60, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", kFirstRadio, 10, 60, 100, 10, "One", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", kSecondRadio, 10, 72, 100, 10, "Two", BS_AUTORADIOBUTTON},
    {"BUTTON", IDOK, 10, 90, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 70, 90, 50, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 130, 112, "Keys", "MS Sans Serif", 8, kItems};

// Two multi-line edits (one read-only, as the History box of the ignore list's dialog), a check
// box, a radio group whose second button is checked, and a push button with an access key.
enum : UINT { kNotes = 200, kHistory = 201, kKeep = 202, kOne = 203, kTwo = 204, kThree = 205, kReset = 206 };
const DialogItemTemplate kTableItems[] = {
    {"EDIT", kNotes, 10, 10, 150, 30, "", WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL},
    {"EDIT", kHistory, 10, 44, 150, 30, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY},
    {"BUTTON", kKeep, 10, 78, 100, 10, "&Keep", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", kOne, 10, 90, 100, 10, "One", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", kTwo, 10, 100, 100, 10, "Two", BS_AUTORADIOBUTTON},
    {"BUTTON", kThree, 10, 110, 100, 10, "Three", BS_AUTORADIOBUTTON},
    {"BUTTON", kReset, 10, 124, 50, 14, "&Reset", WS_TABSTOP | WS_GROUP},
    {"BUTTON", IDOK, 64, 124, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 118, 124, 50, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kTableTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 170, 146, "Table", "MS Sans Serif", 8, kTableItems};

const ResourceEntry kEntries[] = {DialogResource(9101, kTemplate), DialogResource(9102, kTableTemplate)};
const ResourceRegistration kRegistration(kEntries);

// Runs `script` inside the dialog's own modal loop, once it shows, with real keys.
class KeyDialog : public CDialog {
public:
    explicit KeyDialog(std::function<void(DialogDriver&)> script) : CDialog(9101), m_script(std::move(script)) {}
    CString m_name;
    int m_check = 0;
    int m_radio = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_APP);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kName, m_name);
        DDX_Check(dx, kCheck, m_check);
        DDX_Radio(dx, kFirstRadio, m_radio);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            DialogDriver driver(m_hWnd);
            m_script(driver);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void(DialogDriver&)> m_script;
};

class DialogKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModalInteractive(true);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    void TearDown() override { SetModalInteractive(false); }

    CWnd m_owner;
};

TEST_F(DialogKeyboardTest, TabMovesFocusThroughTheTabStopsInOrderAndShiftTabBack)
{
    std::vector<int> focusOrder;
    KeyDialog dialog([&](DialogDriver& d) {
        auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
        focusOrder.push_back(focusId());
        for (int i = 0; i < 6; ++i) {
            d.Key(VK_TAB);
            focusOrder.push_back(focusId());
        }
        d.Key(VK_TAB, VK_SHIFT);
        focusOrder.push_back(focusId());
        d.Key(VK_ESCAPE);
    });
    dialog.m_pParentWnd = &m_owner;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The label is no tab stop, and the radio group is one stop.
    const std::vector<int> expected{kName, kCheck, kNick, kFirstRadio, IDOK, IDCANCEL, kName, IDCANCEL};
    EXPECT_EQ(focusOrder, expected);
}

TEST_F(DialogKeyboardTest, TypingArrowsAndEnterFillTheDialogAndPressTheDefaultButton)
{
    KeyDialog dialog([](DialogDriver& d) {
        d.Type("alice");
        d.Key(VK_TAB);
        d.Key(VK_SPACE);  // the check box
        d.Key(VK_TAB);
        d.Key(VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), int(kFirstRadio));
        d.Key(VK_DOWN);  // moves to, and checks, the second radio button
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), int(kSecondRadio));
        d.Key(VK_RETURN);
    });
    dialog.m_pParentWnd = &m_owner;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_name, "alice");
    EXPECT_EQ(dialog.m_check, 1);
    EXPECT_EQ(dialog.m_radio, 1);
}

TEST_F(DialogKeyboardTest, EnterOnAFocusedPushButtonPressesThatButton)
{
    KeyDialog dialog([](DialogDriver& d) {
        d.Key(VK_TAB, VK_SHIFT);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
        d.Key(VK_RETURN);
    });
    dialog.m_pParentWnd = &m_owner;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogKeyboardTest, EscapeAndTheCloseBoxCancel)
{
    KeyDialog escaped([](DialogDriver& d) {
        d.Type("typed");
        d.Key(VK_ESCAPE);
    });
    escaped.m_pParentWnd = &m_owner;
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
    EXPECT_EQ(escaped.m_name, "") << "a cancelled dialog reads nothing back";

    KeyDialog closed([](DialogDriver& d) { SendMessage(d.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    closed.m_pParentWnd = &m_owner;
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
}

TEST_F(DialogKeyboardTest, AltWithAnUnderlinedLetterReachesItsControl)
{
    KeyDialog dialog([](DialogDriver& d) {
        d.Key('C', VK_MENU);  // "&Check me": clicks it
        EXPECT_EQ(d.Checked(kCheck), 1);
        d.Key('N', VK_MENU);  // "&Nick:": a label, so the focus goes to the edit after it
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), int(kNick));
        d.Type("bob");
        d.Key(VK_RETURN);
    });
    dialog.m_pParentWnd = &m_owner;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_check, 1);
}

// One key, typed text, or a key with modifiers held around it.
struct Press {
    UINT vk = 0;
    std::vector<UINT> held;
    const char* typed = nullptr;
};
Press Key(UINT vk) { return Press{vk, {}, nullptr}; }
Press Shift(UINT vk) { return Press{vk, {VK_SHIFT}, nullptr}; }
Press Ctrl(UINT vk) { return Press{vk, {VK_CONTROL}, nullptr}; }
Press Alt(UINT vk) { return Press{vk, {VK_MENU}, nullptr}; }
Press Typed(const char* text) { return Press{0, {}, text}; }
// Alt with a letter, which some desktops also type.
Press AltTyping(UINT vk, const char* text) { return Press{vk, {VK_MENU}, text}; }


// Puts the focus on a control, works the keys, and notes where the focus, the typed text and the
// radio check ended up; a dialog that is still open then ends with kStillOpen.
constexpr int kStillOpen = 999;

class TableDialog : public CDialog {
public:
    TableDialog(UINT start, std::vector<Press> presses) : CDialog(9102), m_start(start), m_presses(std::move(presses)) {}
    int m_focus = 0;
    CString m_notes;
    int m_checked = 0;
    int m_keep = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CheckRadioButton(kOne, kThree, kTwo);
        PostMessage(WM_APP);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kReset && HIWORD(wParam) == BN_CLICKED) {
            m_answered = true;
            EndDialog(kReset);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override
    {
        m_answered = true;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        m_answered = true;
        CDialog::OnCancel();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP)
            return CDialog::WindowProc(message, wParam, lParam);
        DialogDriver d(m_hWnd);
        ::SetFocus(d.Item(int(m_start)));
        for (const Press& press : m_presses)
            d.Press(press.held, press.vk, press.typed);
        m_focus = ::GetDlgCtrlID(::GetFocus());
        m_notes = d.Text(kNotes);
        m_checked = GetCheckedRadioButton(kOne, kThree);
        m_keep = int(IsDlgButtonChecked(kKeep));
        if (!m_answered)
            EndDialog(kStillOpen);
        return 0;
    }

private:
    UINT m_start;
    std::vector<Press> m_presses;
    bool m_answered = false;
};

TEST_F(DialogKeyboardTest, KeysWorkTheDialogAsOnADesktop)
{
    struct Case {
        const char* what;
        UINT start;
        std::vector<Press> presses;
        int result;      // what the dialog ends with
        int focus;       // where the focus is after the keys (0: no matter, the dialog ended)
        const char* notes;
        int checked;     // the radio button checked after the keys
        int keep = 0;    // the check box's state after them
    };
    const Case cases[] = {
        {"Tab leaves a multi-line edit", kNotes, {Key(VK_TAB)}, kStillOpen, kHistory, "", kTwo},
        {"Shift+Tab leaves it backwards", kNotes, {Shift(VK_TAB)}, kStillOpen, IDCANCEL, "", kTwo},
        {"Tab leaves a read-only multi-line edit", kHistory, {Key(VK_TAB)}, kStillOpen, kKeep, "", kTwo},
        {"Shift+Tab leaves a read-only one backwards", kHistory, {Shift(VK_TAB)}, kStillOpen, kNotes, "", kTwo},
        {"Ctrl+Tab types a tab in a multi-line edit", kNotes, {Typed("a"), Ctrl(VK_TAB), Typed("b")}, kStillOpen, kNotes, "a\tb", kTwo},
        {"Enter in a multi-line edit presses the default button", kNotes, {Typed("hi"), Key(VK_RETURN)}, IDOK, 0, "hi", kTwo},
        {"Ctrl+Enter makes a new line there", kNotes, {Typed("a"), Ctrl(VK_RETURN), Typed("b")}, kStillOpen, kNotes, "a\r\nb", kTwo},
        {"Tab into a radio group lands on its checked button", kKeep, {Key(VK_TAB)}, kStillOpen, kTwo, "", kTwo},
        {"so does Shift+Tab", kReset, {Shift(VK_TAB)}, kStillOpen, kTwo, "", kTwo},
        {"Tab leaves the group from its checked button", kTwo, {Key(VK_TAB)}, kStillOpen, kReset, "", kTwo},
        {"Shift+Tab leaves it backwards", kTwo, {Shift(VK_TAB)}, kStillOpen, kKeep, "", kTwo},
        {"the arrows move and check within the group", kTwo, {Key(VK_DOWN)}, kStillOpen, kThree, "", kThree},
        {"a letter on a check box is an access key", kKeep, {Typed("r")}, kReset, 0, "", kTwo},
        {"a letter on a radio button is one too", kTwo, {Typed("R")}, kReset, 0, "", kTwo},
        {"a letter on a push button reaches a check box", IDOK, {Typed("k")}, kStillOpen, kKeep, "", kTwo, 1},
        {"a letter in an edit is typed", kNotes, {Typed("r")}, kStillOpen, kNotes, "r", kTwo},
        {"Alt with the letter works from an edit", kNotes, {Alt('R')}, kReset, 0, "", kTwo},
        {"Alt with the letter clicks once, also where the desktop types it", kKeep, {AltTyping('K', "k")}, kStillOpen, kKeep, "", kTwo, 1},
        {"Ctrl+Z undoes the typing", kNotes, {Typed("abc"), Key(VK_BACK), Typed("d"), Ctrl('Z')}, kStillOpen, kNotes, "", kTwo},
        {"Ctrl+Z again puts it back", kNotes, {Typed("abc"), Ctrl('Z'), Ctrl('Z')}, kStillOpen, kNotes, "abc", kTwo},
        {"Escape cancels", kKeep, {Key(VK_ESCAPE)}, IDCANCEL, 0, "", kTwo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableDialog dialog(c.start, c.presses);
        dialog.m_pParentWnd = &m_owner;
        EXPECT_EQ(dialog.DoModal(), c.result);
        if (c.focus)
            EXPECT_EQ(dialog.m_focus, c.focus);
        EXPECT_EQ(dialog.m_notes, c.notes);
        EXPECT_EQ(dialog.m_checked, c.checked);
        EXPECT_EQ(dialog.m_keep, c.keep);
    }
}

}  // namespace
