#include "core/RecentSenders.h"

#include <gtest/gtest.h>

namespace {

CString Sender(int i)
{
    CString s;
    s.Format("n%i!u%i@h%i.example", i, i, i);
    return s;
}

TEST(RecentSenders, RepeatsAreSkippedOnlyFromEntry25On)
{
    RecentSenders list;
    for (int i = 0; i < 30; ++i)
        list.Add(Sender(i));
    list.Add(Sender(3));   // among the first 25: added again
    list.Add(Sender(27));  // searched: not added
    ASSERT_EQ(list.GetCount(), 31);
    EXPECT_EQ(list.GetAt(30).Format(), Sender(3));
}

TEST(RecentSenders, KeepsTheNewest200)
{
    RecentSenders list;
    for (int i = 0; i < 250; ++i)
        list.Add(Sender(i));
    ASSERT_EQ(list.GetCount(), RecentSenders::MaxEntries);
    EXPECT_EQ(list.GetAt(0).Format(), Sender(50));
    EXPECT_EQ(list.GetAt(199).Format(), Sender(249));
    // Sender 74 has moved to index 24, out of the searched part: added again.
    list.Add(Sender(74));
    EXPECT_EQ(list.GetAt(199).Format(), Sender(74));
    // Sender 80 is at index 29: still searched.
    list.Add(Sender(80));
    EXPECT_EQ(list.GetAt(199).Format(), Sender(74));
}

TEST(RecentSenders, FindByNickGivesTheOldestExactMatch)
{
    RecentSenders list;
    list.Add("bob!old@a.example");
    list.Add("Bob!other@b.example");
    list.Add("bob!new@c.example");
    CString out;
    ASSERT_TRUE(list.FindByNick("bob", out));
    EXPECT_EQ(out, "bob!old@a.example");
    EXPECT_FALSE(list.FindByNick("BOB", out));
}

TEST(RecentSenders, CompletePrefix)
{
    RecentSenders list;
    list.Add("Alice!a@h");
    list.Add("alice!a2@h");
    list.Add("Albert!b@h");
    list.Add("Carol!c@h");
    const struct { const char* typed; BOOL found; const char* insert; } cases[] = {
        {"car", TRUE, "ol"},   // one match: the rest of its nick
        {"ali", TRUE, "ce"},   // nicks differing only in case are one match
        {"al", TRUE, ""},      // ambiguous
        {"dave", FALSE, "dave"},
    };
    for (const auto& c : cases) {
        CString text = c.typed;
        EXPECT_EQ(list.CompletePrefix(text), c.found) << c.typed;
        EXPECT_EQ(text, c.insert) << c.typed;
    }
}

}  // namespace
