// The small add dialogs worked as a user works them: the friend and idiot dialogs close only on a
// mask of three parts (else a box, the dialog kept open with the keys in the mask); the file-type
// dialog takes what is typed.
#include "Framework.h"
#include "dialogs/AddFiletypeDlg.h"
#include "dialogs/AddFriendDlg.h"
#include "dialogs/AddIdiotDlg.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

namespace {

class AddDialogsTest : public ::testing::Test {
protected:
    AddDialogsTest() { m_app.SetRegistryKey("Orvanne"); }

    // OK pressed on the mask; true when the dialog closed with it, false when it was refused
    // with the bad-mask box (and stayed open, keys in the mask). A box that comes when none is
    // expected fails the test.
    template <class Dialog>
    bool Accepted(const char* mask, const char* other, bool expectAccepted)
    {
        Dialog dialog;
        bool refused = false;
        m_dialogs.ExpectDialog(Dialog::kTemplate, [&](DialogDriver& d) {
            d.SetText(Dialog::kMask, mask);
            d.SetText(Dialog::kOther, other);
            if (!expectAccepted) m_boxes.ExpectBox(IDOK);
            const size_t before = m_boxes.Shown().size();
            d.Click(IDOK);
            if (m_boxes.Shown().size() == before) return;
            refused = true;
            EXPECT_EQ(m_boxes.Shown().back().caption, "Bad mask");
            EXPECT_EQ(m_boxes.Shown().back().type & MB_ICONMASK, UINT(MB_ICONSTOP));
            EXPECT_TRUE(::IsWindow(d.Dialog()));
            EXPECT_EQ(d.Focus(), d.Item(Dialog::kMask));
            d.Click(IDCANCEL);
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, refused ? IDCANCEL : IDOK) << mask;
        if (!refused) {
            EXPECT_EQ(dialog.m_mask, CString(mask));
            EXPECT_EQ(dialog.m_other, CString(other));
        }
        return !refused;
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessDialogs m_dialogs;
    HeadlessBoxes m_boxes;
};

}  // namespace

TEST_F(AddDialogsTest, FriendAndIdiotMasksNeedNickUserAndHost)
{
    const struct {
        const char* mask;
        bool accepted;
    } cases[] = {
        {"bob!*@*.example", true},
        {"*!*@10.0.0.*", true},
        {"bob", false},
        {"", false},
        {"bob@host!user", false},
        {"bob!user", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Accepted<CAddFriendDlg>(c.mask, "bob", c.accepted), c.accepted) << "friend " << c.mask;
        EXPECT_EQ(Accepted<CAddIdiotDlg>(c.mask, "spam", c.accepted), c.accepted) << "idiot " << c.mask;
    }
}

TEST_F(AddDialogsTest, FiletypeTakesThePatternWithTheKeysInIt)
{
    CAddFiletypeDlg dialog;
    m_dialogs.ExpectDialog("Add filetype", [](DialogDriver& d) {
        EXPECT_EQ(d.Focus(), d.Item(CAddFiletypeDlg::kPattern));
        d.Type("*.png");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_pattern, CString("*.png"));
}
