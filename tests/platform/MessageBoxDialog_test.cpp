// Message boxes drawn as dialogs (on a display that shows windows, or in interactive mode):
// the button set of each kind, the default button, the icon, the caption and Escape.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class MessageBoxDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModalInteractive(true);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    void TearDown() override { SetModalInteractive(false); }

    // Shows a box and runs `act` on it once it is up (from a timer of the owner).
    int Show(const char* text, const char* caption, UINT type, std::function<void(DialogDriver&)> act)
    {
        s_act = std::move(act);
        s_shown = ShownDialog{};
        m_owner.SetTimer(1, 10, &Fire);
        const int answer = MessageBox(m_owner.m_hWnd, text, caption, type);
        m_owner.KillTimer(1);
        return answer;
    }

    static void Fire(HWND owner, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(owner, id);
        const HWND box = GetActiveWindow();
        DialogDriver d(box);
        s_shown = d.Snapshot();
        s_act(d);
    }

    static std::function<void(DialogDriver&)> s_act;
    static ShownDialog s_shown;
    CWnd m_owner;
};

std::function<void(DialogDriver&)> MessageBoxDialogTest::s_act;
ShownDialog MessageBoxDialogTest::s_shown;

std::vector<CString> Buttons(const ShownDialog& shown)
{
    std::vector<CString> out;
    for (const ShownControl& c : shown.controls) {
        if (c.kind == "Button")
            out.push_back(c.text);
    }
    return out;
}

TEST_F(MessageBoxDialogTest, EachKindShowsItsButtonsAndEnterTakesTheDefault)
{
    struct Case {
        UINT type;
        std::vector<CString> buttons;
        int enter;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, IDOK},
        {MB_OKCANCEL, {"OK", "Cancel"}, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, {"&Yes", "&No"}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"&Yes", "&No", "Cancel"}, IDCANCEL},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {"&Abort", "&Retry", "&Ignore"}, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int answer = Show("Are you sure?", "Confirm", c.type, [](DialogDriver& d) { d.Key(VK_RETURN); });
        EXPECT_EQ(answer, c.enter);
        EXPECT_EQ(Buttons(s_shown), c.buttons);
        EXPECT_EQ(s_shown.caption, "Confirm");
    }
}

TEST_F(MessageBoxDialogTest, EscapeGivesTheBoxsEscapeAnswer)
{
    for (UINT type : {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL}) {
        SCOPED_TRACE(type);
        const int answer = Show("Leave?", "Question", type, [](DialogDriver& d) { d.Key(VK_ESCAPE); });
        EXPECT_EQ(answer, MessageBoxEscapeAnswer(type));
    }
}

TEST_F(MessageBoxDialogTest, TheTextAndTheIconShow)
{
    const int answer = Show("The mask you specified is incorrect.", "Bad mask", MB_OK | MB_ICONSTOP, [](DialogDriver& d) { d.Click(IDOK); });
    EXPECT_EQ(answer, IDOK);
    bool text = false, icon = false;
    for (const ShownControl& c : s_shown.controls) {
        text = text || (c.kind == "Static" && c.text == "The mask you specified is incorrect.");
        icon = icon || (c.kind == "Static" && c.text.IsEmpty());
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(icon);
    Show("No icon here.", "Plain", MB_OK, [](DialogDriver& d) { d.Click(IDOK); });
    int statics = 0;
    for (const ShownControl& c : s_shown.controls)
        statics += c.kind == "Static";
    EXPECT_EQ(statics, 1);
}

TEST(MessageBoxHeadlessTest, TheHeadlessQueueStillAnswersBoxes)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    EXPECT_EQ(AfxMessageBox("Quit?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(boxes.Shown().at(0).text, "Quit?");
}

}  // namespace
