// The friends list: its registry layout, the first matching mask's level, and the core's
// friend-level lookup that the user preferences install.
#include "base/RegistryStore.h"
#include "core/FriendLevel.h"
#include "core/UserPrefs.h"
#include "dialogs/Friends.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

namespace {

// Entries go into a CFriends, which saves itself when it is destroyed; the tests therefore close
// its scope before NextRun flushes and resets the store. Levels are looked up either on the list
// directly with FindLevel or through the free function FriendLevel, which answers from the list
// inside a living CUserPrefs.
class FriendsTest : public ::testing::Test {
protected:
    FriendsTest() { m_app.SetRegistryKey("Orvanne"); }

    void NextRun()
    {
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
};

TEST_F(FriendsTest, FriendsSurviveTheNextRunSavedByTheirOwnEnd)
{
    {
        CFriends friends;
        friends.Add("bob", "bob!*@*.example.net", 5);
        friends.Add("carol", "*!carol@10.0.0.*", 1);
        // The level is far beyond 16 bits, so it would come back changed if it were stored any
        // narrower.
        friends.SetLevel(1, 100000);
    }
    NextRun();
    CFriends friends;
    ASSERT_EQ(friends.GetCount(), 2);
    EXPECT_EQ(friends.GetNickname(0), "bob");
    EXPECT_EQ(friends.GetMask(1), "*!carol@10.0.0.*");
    EXPECT_EQ(friends.GetLevel(1), 100000);
    EXPECT_EQ(m_app.GetProfileString("Friends", "00000000Mask", ""), "bob!*@*.example.net");
}

TEST_F(FriendsTest, ADamagedCountReadsAtMostTheMostEntriesAndKeepsTheStoredOnes)
{
    m_app.WriteProfileInt("Friends", "Count", 1000000);
    m_app.WriteProfileString("Friends", "00000000Mask", "bob!*@*");
    m_app.WriteProfileInt("Friends", "00000000Level", 7);
    const CFriends friends;
    EXPECT_EQ(friends.GetCount(), CFriends::kMaxEntries);
    EXPECT_EQ(friends.FindLevel("bob!b@host"), 7);
}

TEST_F(FriendsTest, TheFirstMatchingMaskGivesTheLevel)
{
    CFriends friends;
    friends.Add("bob", "bob!*@*.example.net", 5);
    friends.Add("anyone", "*!*@*", 1);
    // This mask also fits bob, but it stays hidden behind "*!*@*" for as long as that entry comes
    // before it.
    friends.Add("bob too", "BOB!*@*", 9);
    const struct {
        const char* address;
        int level;
    } cases[] = {
        {"bob!b@dsl-1.example.net", 5},
        {"BOB!b@DSL-1.EXAMPLE.NET", 5},
        {"bob!b@elsewhere.org", 1},  // the lone "*" mask matches everyone; "BOB" comes later
        {"carol!c@host", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(friends.FindLevel(c.address), c.level) << c.address;
    // Without the catch-all, bob from elsewhere falls through to the third mask and gets 9, while
    // carol matches nothing and gets 0.
    friends.Remove(1);
    EXPECT_EQ(friends.FindLevel("bob!b@elsewhere.org"), 9);
    EXPECT_EQ(friends.FindLevel("carol!c@host"), 0);
}

TEST_F(FriendsTest, ThePreferencesAnswerTheCoresLookupWhileTheyLive)
{
    // With no preferences alive the lookup gives 0, the same as for a stranger.
    EXPECT_EQ(FriendLevel("bob!b@host"), 0);
    {
        CUserPrefs prefs;
        prefs.GetFriends()->Add("bob", "bob!*@host", 7);
        EXPECT_EQ(FriendLevel("bob!b@host"), 7);
        EXPECT_EQ(FriendLevel("eve!e@host"), 0);
    }
    EXPECT_EQ(FriendLevel("bob!b@host"), 0);
    NextRun();
    // No Save was called: the list was stored when the first preferences ended.
    CUserPrefs again;
    EXPECT_EQ(FriendLevel("bob!b@host"), 7);
}

}  // namespace
