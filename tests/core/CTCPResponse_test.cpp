// The automatic CTCP replies: which queries are answered, with what, and how many.
#include "FakeNetworkWindow.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/CTCPResponse.h"
#include "core/GlobalState.h"
#include "core/ReplyBudget.h"
#include "core/UserPrefs.h"
#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

// The members are built before the constructor body runs, so the fake window is already the one in
// g_state.networkWnd when a test sends its first query.
class CTCPReplyTest : public ::testing::Test {
protected:
    CTCPReplyTest()
    {
        m_app.SetRegistryKey("Orvanne");
        g_state.userPrefs = new CUserPrefs;
        g_state.userPrefs->m_RealName = "Ann Example";
        g_state.userPrefs->m_Age = "33";
        g_state.userPrefs->m_Sex = "f";
        // The budget is shared by the whole process. Without this reset, replies sent by an
        // earlier test would count against this one.
        AutomaticReplies().Reset();
    }
    ~CTCPReplyTest() override
    {
        // The fixture owns the preferences through the global pointer. It is cleared after the
        // delete so that nothing run later reads the freed object.
        delete g_state.userPrefs;
        g_state.userPrefs = nullptr;
        AutomaticReplies().Reset();
    }

    FakeNetworkWindow network;

private:
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessBoxes m_boxes;
};

struct ReplyCase {
    const char* command;
    const char* argument;
    const char* line;  // null: no reply
};

class CTCPReplyCases : public CTCPReplyTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CTCPReplyCases, AnswersWithANotice)
{
    const ReplyCase& c = GetParam();
    CTCPReply("bob", c.command, c.argument);
    // The whole list is compared, so a second notice for one query fails the test as much as a
    // wrong one.
    if (c.line)
        EXPECT_EQ(network.lines, (std::vector<std::string>{c.line}));
    else
        EXPECT_TRUE(network.lines.empty());
}

// The 40-digit PING argument comes back cut to its first 16 characters, and the command is echoed
// in the case it was asked in. The CLIENTINFO literal is split after \x01 because C is a hex digit
// and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Queries, CTCPReplyCases,
    ::testing::Values(ReplyCase{"PING", "1700000000", "NOTICE bob :\x01PING 1700000000\x01"},
                      ReplyCase{"PING", "0123456789012345678901234567890123456789", "NOTICE bob :\x01PING 0123456789012345\x01"},
                      ReplyCase{"VERSION", "", "NOTICE bob :\x01VERSION Kestrin 1.5 (Win32)\x01"},
                      ReplyCase{"version", "", "NOTICE bob :\x01version Kestrin 1.5 (Win32)\x01"},
                      ReplyCase{"USERINFO", "", "NOTICE bob :\x01USERINFO (Real name:Ann Example Age:33 Sex:f) \x01"},
                      ReplyCase{"CLIENTINFO", "", "NOTICE bob :\x01" "CLIENTINFO PING TIME VERSION USERINFO CLIENTINFO\x01"},
                      ReplyCase{"FINGER", "", nullptr}, ReplyCase{"SOURCE", "", nullptr}));

TEST_F(CTCPReplyTest, RepeatedTextCannotCarryASecondCommand)
{
    CTCPReply("bob", "PING", "1\r\nQUIT :x");
    // The carriage return and the line feed each become a blank, hence the two blanks before QUIT.
    // The reply stays one IRC line.
    EXPECT_EQ(network.lines, (std::vector<std::string>{"NOTICE bob :\x01PING 1  QUIT :x\x01"}));
}

TEST_F(CTCPReplyTest, TimeIsTheLocalTimeWithItsOffsetAndNeverABox)
{
    CTCPReply("bob", "TIME", "");
    ASSERT_EQ(network.lines.size(), 1u);
    // Only the form can be checked here, since the time is that of the moment. TimeZoneTest checks
    // exact values.
    const std::regex form("NOTICE bob :\x01TIME (Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-3][0-9] "
                          "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] "
                          "[+-][0-9]{4}\x01");
    EXPECT_TRUE(std::regex_match(network.lines[0], form)) << network.lines[0];
}

class TimeZoneTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override
    {
        // The value is copied because the setenv below may invalidate the pointer from getenv.
        if (const char* tz = std::getenv("TZ")) m_saved = tz, m_had = true;
        setenv("TZ", GetParam().first, 1);
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ and an empty one mean different zones to the C library, so m_had remembers
        // which it was.
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

TEST_P(TimeZoneTest, GivesTheOffsetInForce)
{
    // 5 January 1997, 13:03:09 UTC; a zone without daylight saving is answered like any other.
    EXPECT_EQ(CTCPTimeText(852469389).str(), GetParam().second);
}

// POSIX zones count westwards: CET-1 is one hour east of UTC, so 13:03:09 becomes 14:03:09 +0100,
// and EST5 gives 08:03:09 -0500. January lies outside both daylight saving rules.
INSTANTIATE_TEST_SUITE_P(Zones, TimeZoneTest,
                         ::testing::Values(std::make_pair("UTC0", "Sun, 05 Jan 97 13:03:09 +0000"),
                                           std::make_pair("CET-1CEST,M3.5.0,M10.5.0/3", "Sun, 05 Jan 97 14:03:09 +0100"),
                                           std::make_pair("IST-5:30", "Sun, 05 Jan 97 18:33:09 +0530"),
                                           std::make_pair("EST5EDT,M4.1.0,M10.5.0", "Sun, 05 Jan 97 08:03:09 -0500")));

TEST_F(CTCPReplyTest, ManyQueriesAtOnceGetNoMoreThanTheBudget)
{
    ClockForTests::Freeze(100000);
    // Each query comes from another nick, so the limit holds for all askers together.
    for (int i = 0; i < 20; ++i) CTCPReply("user" + CString(char('a' + i)), "VERSION", "");
    EXPECT_EQ(network.lines.size(), std::size_t(ReplyBudget::Burst));
    // One more every two seconds.
    ClockForTests::Advance(1999);
    // After 1999 ms the next reply is not yet earned. One millisecond later it is: "late" takes it
    // and "later" gets nothing.
    CTCPReply("late", "VERSION", "");
    EXPECT_EQ(network.lines.size(), std::size_t(ReplyBudget::Burst));
    ClockForTests::Advance(1);
    CTCPReply("late", "VERSION", "");
    CTCPReply("later", "VERSION", "");
    EXPECT_EQ(network.lines.size(), std::size_t(ReplyBudget::Burst) + 1);
    // A quiet spell fills the budget up again, but no further.
    ClockForTests::Advance(60000);
    for (int i = 0; i < 20; ++i) CTCPReply("again", "VERSION", "");
    // The sum is the first burst, the single reply after two seconds and one more full burst.
    EXPECT_EQ(network.lines.size(), std::size_t(2 * ReplyBudget::Burst) + 1);
    // The checks above are EXPECTs and do not return early, so the clock is released even when one
    // fails.
    ClockForTests::Release();
}

}  // namespace
