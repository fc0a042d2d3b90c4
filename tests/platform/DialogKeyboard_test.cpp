// A dialog worked with the keyboard only, through the display's keys: Tab and Shift+Tab move
// the focus through the tab stops in order, the arrows move within a radio group, Alt with an
// underlined letter reaches its control, Enter presses the default button (or the push button
// that has the focus) and Escape cancels.
#include "Framework.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>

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
const ResourceEntry kEntries[] = {DialogResource(9101, kTemplate)};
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

}  // namespace
