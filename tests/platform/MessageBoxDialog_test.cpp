// Message boxes drawn as dialogs (on a display that shows windows, or in interactive mode):
// the button set of each kind, the default button, the icon, the caption, the buttons' letters
// typed without Alt, and Escape (which leaves a box only when it has Cancel or a lone OK).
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

    // Shows a box and runs `act` on it once it is up (from a timer of the owner). A box that
    // `act` leaves open is taken away (s_leftOpen says so) rather than waiting for ever.
    int Show(const char* text, const char* caption, UINT type, std::function<void(DialogDriver&)> act)
    {
        s_act = std::move(act);
        s_shown = ShownDialog{};
        s_leftOpen = false;
        m_owner.SetTimer(1, 10, &Fire);
        const int answer = MessageBox(m_owner.m_hWnd, text, caption, type);
        m_owner.KillTimer(1);
        m_owner.KillTimer(2);
        return answer;
    }

    static void Fire(HWND owner, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(owner, id);
        const HWND box = GetActiveWindow();
        DialogDriver d(box);
        s_shown = d.Snapshot();
        s_act(d);
        // An answered box's loop ends before this timer comes.
        s_box = box;
        SetTimer(owner, 2, 10, &TakeAway);
    }

    static void TakeAway(HWND owner, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(owner, id);
        if (IsWindow(s_box)) {
            s_leftOpen = true;
            DestroyWindow(s_box);
        }
    }

    static std::function<void(DialogDriver&)> s_act;
    static ShownDialog s_shown;
    static HWND s_box;
    static bool s_leftOpen;
    CWnd m_owner;
};

std::function<void(DialogDriver&)> MessageBoxDialogTest::s_act;
ShownDialog MessageBoxDialogTest::s_shown;
HWND MessageBoxDialogTest::s_box = nullptr;
bool MessageBoxDialogTest::s_leftOpen = false;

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

TEST_F(MessageBoxDialogTest, LettersAnswerWithoutAltAndEscapeLeavesOnlyABoxWithAWayOut)
{
    // Escape and the close box do nothing on a box with neither Cancel nor a lone OK: the
    // letter typed after them gives the answer.
    const auto escape = [](DialogDriver& d) { d.Key(VK_ESCAPE); };
    const auto closeBox = [](DialogDriver& d) { SendMessage(d.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); };
    struct Case {
        UINT type;
        std::function<void(DialogDriver&)> first;  // before the letters
        const char* typed;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, nullptr, "y", IDYES},
        {MB_YESNO | MB_DEFBUTTON2, nullptr, "Y", IDYES},
        {MB_YESNO, nullptr, "n", IDNO},
        {MB_YESNO, escape, "y", IDYES},
        {MB_YESNO, closeBox, "n", IDNO},
        {MB_ABORTRETRYIGNORE, escape, "i", IDIGNORE},
        {MB_YESNOCANCEL, nullptr, "n", IDNO},
        {MB_YESNOCANCEL, escape, "", IDCANCEL},
        {MB_RETRYCANCEL, nullptr, "r", IDRETRY},
        {MB_OKCANCEL, escape, "", IDCANCEL},
        {MB_OK, escape, "", IDOK},
        {MB_OK, closeBox, "", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " then \"" << c.typed << "\"");
        const int answer = Show("Leave?", "Question", c.type, [&c](DialogDriver& d) {
            if (c.first)
                c.first(d);
            d.Type(c.typed);
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(s_leftOpen) << "the keys gave no answer";
    }
}

TEST_F(MessageBoxDialogTest, AnAmpersandInTheTextIsNoAccessKey)
{
    // "&yorkshire" is a channel name: its "y" must not take the letter from the Yes button.
    for (const char* press : {"y", "Y"}) {
        SCOPED_TRACE(press);
        const int answer = Show("Join &yorkshire?", "Join", MB_YESNO | MB_DEFBUTTON2, [press](DialogDriver& d) {
            if (*press == 'Y')
                d.Key('Y', VK_MENU);
            else
                d.Type(press);
        });
        EXPECT_EQ(answer, IDYES);
        EXPECT_FALSE(s_leftOpen);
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
