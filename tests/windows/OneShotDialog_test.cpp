// One-shot tips: a tip confirmed with "Don't show this again" checked never shows again, one
// confirmed without it shows next time, and while one tip is on screen another is skipped.
#include "Framework.h"
#include "support/HeadlessDialogs.h"
#include "support/TempConfig.h"
#include "windows/OneShotDialog.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kPasswordTip = 61238;
constexpr UINT kDontShow = 1003;
constexpr UINT kText = 1004;

// The members are made in the order they stand, so the temporary configuration exists before the
// application and outlives it. The constructor body sets the registry key before a test reads or
// stores a value.
class OneShotDialogTest : public ::testing::Test {
protected:
    OneShotDialogTest() { m_app.SetRegistryKey("Orvanne"); }
    // Gives -1 when nothing is stored for the tip, which sets "never dismissed" apart from a
    // stored 0 or 1. The entry's name is the tip's number in decimal, "61238" for kPasswordTip.
    int Stored(UINT tip) { return int(m_app.GetProfileInt(COneShotDialog::kSection, std::to_string(tip).c_str(), -1)); }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessDialogs m_dialogs;
};

TEST_F(OneShotDialogTest, ShowsTheTipTextUnderItsCaption)
{
    // The answer is queued before DoModal, which does not return until the dialog has ended.
    m_dialogs.ExpectDialog(204u, [](DialogDriver& d) { d.Click(IDOK); });
    COneShotDialog tip(kPasswordTip, nullptr);
    EXPECT_EQ(tip.DoModal(), IDOK);
    const ShownDialog& shown = m_dialogs.Dialogs().at(0);
    EXPECT_EQ(shown.caption, "For your information...");
    EXPECT_EQ(shown.Control(kText)->text.Left(52), "Are you sure you needed to check the 'Password' box?");
    EXPECT_EQ(shown.Control(kDontShow)->text, "Don't show this again");
    EXPECT_EQ(shown.Control(kDontShow)->check, 0) << "a tip with no stored value counts as not dismissed";
}

TEST_F(OneShotDialogTest, ATipConfirmedWithTheBoxCheckedNeverShowsAgain)
{
    m_dialogs.ExpectDialog(204u, [](DialogDriver& d) {
        // The box is ticked first, since the click on OK ends the dialog.
        d.Click(kDontShow);
        d.Click(IDOK);
    });
    COneShotDialog first(kPasswordTip, nullptr);
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(Stored(kPasswordTip), 1);
    // Asked again, it returns at once without showing (no answer is queued for it).
    COneShotDialog again(kPasswordTip, nullptr);
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(m_dialogs.Dialogs().size(), 1u);
}

TEST_F(OneShotDialogTest, ATipConfirmedWithoutTheBoxShowsNextTime)
{
    m_dialogs.ExpectDialog(204u, [](DialogDriver& d) { d.Click(IDOK); });
    // Escape gives IDCANCEL, while a tip that is skipped gives IDOK, so the result below proves
    // that the second one was really shown.
    m_dialogs.ExpectDialog(204u, [](DialogDriver& d) { d.Key(VK_ESCAPE); });
    COneShotDialog first(61221, nullptr);
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(Stored(61221), -1);
    COneShotDialog second(61221, nullptr);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
}

TEST_F(OneShotDialogTest, WhileOneTipIsOnScreenAnotherIsSkippedAndShowsLater)
{
    // Starts at a value other than IDOK, so the check fails if the nested DoModal never ran.
    INT_PTR inner = 0;
    m_dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        COneShotDialog second(61222, nullptr);
        inner = second.DoModal();
        d.Click(IDOK);
    });
    m_dialogs.ExpectDialog(204u, [](DialogDriver& d) { d.Click(IDOK); });
    COneShotDialog first(61221, nullptr);
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(inner, IDOK) << "the skipped tip's caller sees IDOK";
    COneShotDialog later(61222, nullptr);
    EXPECT_EQ(later.DoModal(), IDOK);
    // Three DoModal calls but two dialogs: the nested one added none, and it left no mark that
    // would hide the same tip later.
    ASSERT_EQ(m_dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(m_dialogs.Dialogs()[1].Control(kText)->text.Left(38), "You've just received a DCC file offer.");
}

}  // namespace
