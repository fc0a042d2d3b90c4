// The tip of the day: the stored number picks the tip and moves on, wrapping after the last; a
// number outside the table (edited or damaged) shows the first; 0 shows nothing; "Don't show any
// more tips" stores 0.
#include "Framework.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "support/HeadlessDialogs.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

namespace {

class TipOfTheDayTest : public ::testing::Test {
protected:
    TipOfTheDayTest() { m_app.SetRegistryKey("Orvanne"); }

    int Stored() { return m_app.GetProfileInt("Misc", "Tip of the Day", 1); }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
};

TEST_F(TipOfTheDayTest, TheStoredNumberPicksTheTipAndMovesOn)
{
    const struct {
        int stored;
        int shown;
        int next;
    } cases[] = {{1, 1, 2}, {7, 7, 8}, {20, 20, 1}, {21, 1, 2}, {-5, 1, 2}, {100000, 1, 2}};
    for (const auto& c : cases) {
        m_app.WriteProfileInt("Misc", "Tip of the Day", c.stored);
        HeadlessDialogs dialogs;
        CString text;
        dialogs.ExpectDialog("Tip of the day", [&](DialogDriver& d) {
            text = d.Text(CTipOfTheDayDlg::kText);
            d.Click(CTipOfTheDayDlg::kOk);
        });
        EXPECT_TRUE(CTipOfTheDayDlg::ShowNext(nullptr)) << c.stored;
        EXPECT_EQ(text, CTipOfTheDayDlg::Tip(c.shown)) << c.stored;
        EXPECT_EQ(Stored(), c.next) << c.stored;
    }
    EXPECT_EQ(CTipOfTheDayDlg::Tip(20).Left(29), "You've now seen all the tips.");
    EXPECT_EQ(CTipOfTheDayDlg::Tip(2).Left(30), "Today: the right mouse button.");
}

TEST_F(TipOfTheDayTest, NoMoreTipsStoresNoughtAndThenNothingShows)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Tip of the day", [](DialogDriver& d) {
        d.Click(CTipOfTheDayDlg::kNoMore);
        d.Click(CTipOfTheDayDlg::kOk);
    });
    EXPECT_TRUE(CTipOfTheDayDlg::ShowNext(nullptr));
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(CTipOfTheDayDlg::ShowNext(nullptr)) << "no dialog once tips are off";
    EXPECT_EQ(Stored(), 0);
}

}  // namespace
