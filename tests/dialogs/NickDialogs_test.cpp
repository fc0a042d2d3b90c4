// The nickname-change and nickname-password dialogs, worked as a user works them: what they
// accept closes them with the fields as typed; what they refuse shows the reason and keeps
// them open with the keys back in the field.
#include "Framework.h"
#include "dialogs/NickChangeDlg.h"
#include "dialogs/NickRegisterDlg.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NickDialogsTest : public ::testing::Test {
protected:
    NickDialogsTest() { m_app.SetRegistryKey("Orvanne"); }

    // The dialog's answer to one typed text: "OK", or the caption and text of the box that
    // refused it (the dialog is then cancelled, after checking that it stayed open with the
    // focus in the field). A box that comes unexpected fails the test with its text.
    template <class Dialog>
    std::string Answer(int field, const char* typed, Dialog& dialog, bool refused)
    {
        std::string refusal;
        m_dialogs.ExpectDialog(Dialog::kTemplate, [&](DialogDriver& d) {
            EXPECT_EQ(d.Focus(), d.Item(field)) << "the field has the keys when the dialog opens";
            d.SetText(field, typed);
            if (refused) m_boxes.ExpectBox(IDOK);
            const size_t before = m_boxes.Shown().size();
            d.Click(IDOK);
            if (m_boxes.Shown().size() == before) return;
            const HeadlessBox box = m_boxes.Shown().back();
            refusal = box.caption.str() + ": " + box.text.str();
            EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONSTOP));
            EXPECT_TRUE(::IsWindow(d.Dialog())) << "a refusal keeps the dialog open";
            EXPECT_EQ(d.Focus(), d.Item(field));
            d.Click(IDCANCEL);
        });
        const INT_PTR result = dialog.DoModal();
        if (refusal.empty()) {
            EXPECT_EQ(result, IDOK);
            return "OK";
        }
        EXPECT_EQ(result, IDCANCEL);
        return refusal;
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessDialogs m_dialogs;
    HeadlessBoxes m_boxes;
};

}  // namespace

TEST_F(NickDialogsTest, NicknameChangeAcceptsOnlyNickCharacters)
{
    const std::string refusedChars =
        "Nickname error: The nickname you choose must not include any characters other than these: "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789{}[]`-_";
    const struct {
        const char* typed;
        std::string answer;
    } cases[] = {
        {"Ann_1", "OK"},
        {"9lives", "OK"},
        {"[away]{x}`-_", "OK"},
        {"a|b", refusedChars},
        {"ann smith", refusedChars},
        {"\xc3\xa9mile", refusedChars},
        {"", "Nickname error: You must enter a nickname. If you decide not to change the nickname, click Cancel "
             "instead of OK."},
    };
    for (const auto& c : cases) {
        CNickChangeDlg dialog;
        EXPECT_EQ(Answer(CNickChangeDlg::kNickname, c.typed, dialog, c.answer != "OK"), c.answer) << c.typed;
        if (c.answer == "OK") EXPECT_EQ(dialog.m_nickname, CString(c.typed));
    }
}

TEST_F(NickDialogsTest, NicknameChangePassesThePasswordAsTypedAndTakesThirtyCharacters)
{
    m_dialogs.ExpectDialog(CNickChangeDlg::kTemplate, [](DialogDriver& d) {
        d.Type("abcdefghijklmnopqrstuvwxyz01234");
        d.SetText(CNickChangeDlg::kPassword, "pass word!");
        d.Click(IDOK);
    });
    CNickChangeDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nickname, CString("abcdefghijklmnopqrstuvwxyz0123")) << "the 31st character is not taken";
    EXPECT_EQ(dialog.m_password, CString("pass word!"));
}

TEST_F(NickDialogsTest, PasswordNeedsSevenCharactersAndNoBlank)
{
    const std::string blank = "Invalid password: Passwords can include most characters, but not spaces.";
    const std::string shortOne = "Invalid password: For reasonable security, your password should include at least 7 characters.";
    const struct {
        const char* typed;
        std::string answer;
    } cases[] = {
        {"seven77", "OK"}, {"a much longer one", blank}, {"six666", shortOne}, {"", shortOne}, {" sevens", blank},
    };
    for (const auto& c : cases) {
        CNickRegisterDlg dialog;
        EXPECT_EQ(Answer(CNickRegisterDlg::kPassword, c.typed, dialog, c.answer != "OK"), c.answer) << c.typed;
        if (c.answer == "OK") EXPECT_EQ(dialog.m_password, CString(c.typed));
    }
}

// A refusal's box is modal, but the dialog can still go while it is up (the preferences window
// that owns it closed from its own close box): the dialog then touches none of its controls.
TEST_F(NickDialogsTest, ARefusalWhoseDialogWentMeanwhileTouchesNoneOfItsControls)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    const auto goneDuringRefusal = [&](auto& dialog, int field, const char* typed) {
        m_dialogs.ExpectDialog(dialog.kTemplate, [&](DialogDriver& d) {
            d.SetText(field, typed);
            const HWND window = d.Dialog();
            display->SetUnexpectedBoxHandler([window](const HeadlessBox&) { ::DestroyWindow(window); });
            d.Click(IDOK);
        });
        dialog.DoModal();
        display->SetUnexpectedBoxHandler(nullptr);
    };
    CNickChangeDlg change;
    goneDuringRefusal(change, CNickChangeDlg::kNickname, "");
    CNickRegisterDlg password;
    goneDuringRefusal(password, CNickRegisterDlg::kPassword, "six666");
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, CString("Nickname error"));
    EXPECT_EQ(m_boxes.Shown()[1].caption, CString("Invalid password"));
}
