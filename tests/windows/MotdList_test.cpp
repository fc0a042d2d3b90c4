// The MOTD store: which MOTDs count as new, and the "MOTDs" settings it keeps them in.
#include "windows/MotdList.h"

#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives CMotdList through CheckFirstLine, which returns 1 for a first line that is new for its
// server and 0 for one already known, and compares the answers with the "MOTDs" profile settings.
// A list takes up stored entries when built and writes changes back on Save or at the end of its
// life. That is why many tests put a list in an inner block: once the block closes, the settings
// or a second list show what was kept.
class MotdListTest : public ::testing::Test {
protected:
    MotdListTest() { m_app.SetRegistryKey("Orvanne"); }

    CWinApp& App() { return m_app; }
    // Stores one entry under the names the list uses: index 1 gives "00000001Server" and
    // "00000001FirstLine". Count is left alone, so a test can make it disagree with the entries.
    void Write(int index, const char* server, const char* line)
    {
        CString name;
        name.Format("%08iServer", index);
        m_app.WriteProfileString("MOTDs", name, server);
        name.Format("%08iFirstLine", index);
        m_app.WriteProfileString("MOTDs", name, line);
    }

private:
    // Declared before the application so that it is built first and destroyed last, and outlives
    // every profile access made through m_app.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
};

TEST_F(MotdListTest, AnswersWhetherTheMotdIsNew)
{
    CMotdList list;
    struct Case {
        const char* server;
        const char* line;
        int shown;
    };
    // The rows share one list, so their order matters. The sixth gives 1 because the fourth
    // replaced the line kept for irc.one.test; only the latest line per server is remembered. An
    // empty line is remembered like any other.
    const Case cases[] = {
        {"irc.one.test", "Welcome to One", 1},   // a server not seen before
        {"irc.one.test", "Welcome to One", 0},   // the same first line
        {"irc.two.test", "Welcome to One", 1},   // the line belongs to its server only
        {"irc.one.test", "welcome to One", 1},   // lines compare exactly
        {"irc.one.test", "welcome to One", 0},   // ... and the new one was kept
        {"irc.one.test", "Welcome to One", 1},
        {"IRC.ONE.TEST", "Welcome to One", 1},   // so do server names
        {"irc.two.test", "", 1},
        {"irc.two.test", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.CheckFirstLine(c.server, c.line), c.shown) << c.server << " / " << c.line;
}

TEST_F(MotdListTest, ThreeEntriesSavedAreReadBack)
{
    {
        CMotdList list;
        list.CheckFirstLine("irc.one.test", "One");
        list.CheckFirstLine("irc.two.test", "Two");
        list.CheckFirstLine("irc.three.test", "Three");
    }
    EXPECT_EQ(App().GetProfileInt("MOTDs", "Count", 0), 3u);
    EXPECT_EQ(App().GetProfileString("MOTDs", "00000001Server"), "irc.two.test");
    EXPECT_EQ(App().GetProfileString("MOTDs", "00000002FirstLine"), "Three");

    CMotdList again;
    EXPECT_EQ(again.CheckFirstLine("irc.one.test", "One"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.two.test", "Two"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.three.test", "Three"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.three.test", "Three, changed"), 1);
}

TEST_F(MotdListTest, AnEntryWithoutAServerEndsTheListWhateverCountSays)
{
    // Count covers all three entries, so only the empty server at index 1 can stop the reading
    // before the third.
    App().WriteProfileInt("MOTDs", "Count", 3);
    Write(0, "irc.one.test", "One");
    Write(1, "", "Lost");
    Write(2, "irc.three.test", "Three");

    CMotdList list;
    EXPECT_EQ(list.CheckFirstLine("irc.one.test", "One"), 0);
    EXPECT_EQ(list.CheckFirstLine("irc.three.test", "Three"), 1);
}

TEST_F(MotdListTest, SavesOnlyWhatChanged)
{
    // A Count beyond the entries stays as it is while nothing changes...
    App().WriteProfileInt("MOTDs", "Count", 5);
    // With two entries, a save would write a Count of 2, so finding 5 afterwards shows that
    // nothing was saved.
    Write(0, "irc.one.test", "One");
    Write(1, "irc.two.test", "Two");
    { CMotdList untouched; }
    EXPECT_EQ(App().GetProfileInt("MOTDs", "Count", 0), 5u);
    {
        CMotdList list;
        EXPECT_EQ(list.CheckFirstLine("irc.two.test", "Two"), 0);
        // Removing an unknown server must not count as a change.
        list.RemoveServer("irc.none.test");
    }
    EXPECT_EQ(App().GetProfileInt("MOTDs", "Count", 0), 5u);

    // ... and is written again with the list once something does.
    {
        CMotdList list;
        list.CheckFirstLine("irc.three.test", "Three");
        list.Save();
        // Two entries read plus one added make 3. The list is still alive here, so Save itself
        // wrote it.
        EXPECT_EQ(App().GetProfileInt("MOTDs", "Count", 0), 3u);
        App().WriteProfileInt("MOTDs", "Count", 7);
        list.Save();  // nothing changed since
        EXPECT_EQ(App().GetProfileInt("MOTDs", "Count", 0), 7u);
    }
}

TEST_F(MotdListTest, ARemovedServerShowsItsMotdAgain)
{
    {
        CMotdList list;
        list.CheckFirstLine("irc.one.test", "One");
        list.CheckFirstLine("irc.two.test", "Two");
        list.CheckFirstLine("irc.three.test", "Three");
        list.RemoveServer("IRC.TWO.TEST");  // names compare exactly: nothing removed
        list.RemoveServer("irc.two.test");
        EXPECT_EQ(list.CheckFirstLine("irc.one.test", "One"), 0);
        EXPECT_EQ(list.CheckFirstLine("irc.three.test", "Three"), 0);
    }
    CMotdList again;
    // The remaining entries must be numbered without a gap: an empty index 1 would end the reading
    // before this server.
    EXPECT_EQ(again.CheckFirstLine("irc.three.test", "Three"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.one.test", "One"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.two.test", "Two"), 1);
}

TEST_F(MotdListTest, AServerWithoutANameIsNeverStoredSoTheEntriesAfterItSurvive)
{
    {
        CMotdList list;
        list.CheckFirstLine("irc.one.test", "One");
        // Asked twice because a stored entry would make the second answer 0.
        EXPECT_EQ(list.CheckFirstLine("", "Nameless"), 1);
        EXPECT_EQ(list.CheckFirstLine("", "Nameless"), 1);
        list.CheckFirstLine("irc.two.test", "Two");
    }
    CMotdList again;
    EXPECT_EQ(again.CheckFirstLine("irc.one.test", "One"), 0);
    EXPECT_EQ(again.CheckFirstLine("irc.two.test", "Two"), 0);
}

}  // namespace
