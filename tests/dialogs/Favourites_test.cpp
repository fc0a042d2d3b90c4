// The favourite channels: their registry layout, the list the join pages show, and the
// auto-join at start-up.
#include "Framework.h"
#include "base/RegistryStore.h"
#include "dialogs/Favourites.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"
#include "windows/TabListBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lists are built, changed and saved through CFavourites, then read back by a new CFavourites
// after NextRun, or checked against the raw profile values under "Favourites". Some tests go the
// other way and write the raw values first, to see how a list loads from them. The last test needs
// no storage and fills a real list box instead.
class FavouritesTest : public ::testing::Test {
protected:
    FavouritesTest() { m_app.SetRegistryKey("Orvanne"); }

    // What the next run of the program reads.
    void NextRun()
    {
        // The flush must come first: the reset drops what the store holds in memory, so the next
        // read has to come from the file.
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
};

TEST_F(FavouritesTest, EntriesSurviveTheNextRunWithTheirTopicsAndSwitches)
{
    {
        CFavourites favourites;
        favourites.Add("#Kestrin");
        favourites.Add("#help");
        favourites.Add("#gone");
        favourites.ToggleAutoJoin(1);
        favourites.SetTopic(0, "Welcome");
        // Removing the last entry leaves indexes 0 and 1 as they were, so the checks below can use
        // them unchanged.
        favourites.Remove(2);
        favourites.Save();
    }
    NextRun();
    CFavourites favourites;
    ASSERT_EQ(favourites.GetCount(), 2);
    EXPECT_EQ(favourites.GetChannel(0), "#Kestrin");
    EXPECT_EQ(favourites.GetTopic(0), "Welcome");
    EXPECT_FALSE(favourites.GetAutoJoin(0));
    EXPECT_EQ(favourites.GetTopic(1), "< not yet updated >");
    EXPECT_TRUE(favourites.GetAutoJoin(1));
    // A key is the entry's index padded to eight digits, followed by the field's name.
    EXPECT_EQ(m_app.GetProfileString("Favourites", "00000001Channel", ""), "#help");
    EXPECT_EQ(m_app.GetProfileInt("Favourites", "00000001AutoJoin", 0), 1u);
}

TEST_F(FavouritesTest, ACountBeyondTheEntriesGivesEmptyOnesAndAShorterListHidesTheRest)
{
    // The count promises two entries but only entry 0 is stored, so entry 1 has to load as an
    // empty channel with auto-join off.
    m_app.WriteProfileInt("Favourites", "Count", 2);
    m_app.WriteProfileString("Favourites", "00000000Channel", "#one");
    {
        CFavourites favourites;
        ASSERT_EQ(favourites.GetCount(), 2);
        EXPECT_EQ(favourites.GetChannel(1), "");
        EXPECT_FALSE(favourites.GetAutoJoin(1));
        // Removal goes from the back, because removing entry 0 first would move the other one down
        // to index 0.
        favourites.Remove(1);
        favourites.Remove(0);
        favourites.Save();
    }
    NextRun();
    // The count alone decides how many entries are read, which is why the leftover channel checked
    // next does no harm.
    EXPECT_EQ(CFavourites().GetCount(), 0);
    // The old value stays in the file, unread.
    EXPECT_EQ(m_app.GetProfileString("Favourites", "00000000Channel", ""), "#one");
}

TEST_F(FavouritesTest, ADamagedCountReadsAtMostTheMostEntriesAndKeepsTheStoredOnes)
{
    // Left unchecked, a count of millions would make every start read millions of missing values.
    m_app.WriteProfileInt("Favourites", "Count", 1000000);
    m_app.WriteProfileString("Favourites", "00000000Channel", "#one");
    m_app.WriteProfileInt("Favourites", "00000000AutoJoin", 1);
    const CFavourites favourites;
    // The list is capped at kMaxEntries, not emptied, so entry 0 keeps its channel and its switch.
    EXPECT_EQ(favourites.GetCount(), CFavourites::kMaxEntries);
    EXPECT_EQ(favourites.GetChannel(0), "#one");
    EXPECT_TRUE(favourites.GetAutoJoin(0));
}

TEST_F(FavouritesTest, ToggleTurnsAutoJoinOnAndOffAgainAndMarksTheListChanged)
{
    {
        CFavourites favourites;
        favourites.Add("#one");
        favourites.Save();
    }
    NextRun();
    {
        CFavourites favourites;
        favourites.ToggleAutoJoin(0);
        EXPECT_TRUE(favourites.GetAutoJoin(0));
        favourites.ToggleAutoJoin(0);
        EXPECT_FALSE(favourites.GetAutoJoin(0));
        // On, off, on: the third toggle leaves the switch different from the stored one. Nothing
        // else changed since loading, so only the toggle can have made Save write.
        favourites.ToggleAutoJoin(0);
        favourites.Save();
    }
    NextRun();
    EXPECT_TRUE(CFavourites().GetAutoJoin(0)) << "a toggle alone is saved";
}

TEST_F(FavouritesTest, FindIgnoresCaseAndGivesTheFirstOfDuplicates)
{
    CFavourites favourites;
    favourites.Add("#chat");
    favourites.Add("#Lobby[1]");
    favourites.Add("#lobby[1]");
    EXPECT_EQ(favourites.Find("#CHAT"), 0);
    // In IRC's traditional case rules { and } are the lower-case forms of [ and ], so this name
    // equals both entry 1 and entry 2, and the lower index is returned.
    EXPECT_EQ(favourites.Find("#LOBBY{1}"), 1);
    EXPECT_EQ(favourites.Find("#other"), -1);
}

TEST_F(FavouritesTest, TheListShowsChannelTopicAndSwitchAndKeepsTheSelection)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 300}, nullptr, 0));
    CTabListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_USETABSTOPS, RECT{0, 0, 700, 200}, &parent, 1));
    CFavourites favourites;
    // An empty list gives no rows and no selection.
    favourites.FillList(list);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    favourites.Add("#a");
    favourites.Add("#b");
    favourites.ToggleAutoJoin(1);
    favourites.FillList(list);
    list.SetCurSel(1);
    favourites.SetTopic(1, "new topic");
    // Filling again replaces the rows, as the count of 2 below shows, and row 1 must still be
    // selected afterwards.
    favourites.FillList(list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetCurSel(), 1);
    CString row;
    list.GetText(1, row);
    // The tabs separate the columns, which the list box lines up through LBS_USETABSTOPS.
    EXPECT_EQ(row, "#b\tnew topic\tYes");
}

}  // namespace
