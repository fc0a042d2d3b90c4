/*
 * Calendar parts, formatted text and the current time are checked against fixed instants, so the
 * expected values can be written out in full. The fixture pins the zone through the TZ variable,
 * and a test may switch it again midway to see the same instant read differently. Tests of the
 * current time also freeze the wall clock, which teardown releases along with the zone.
 */
#include "base/Clock.h"
#include "base/Time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs each test in a fixed time zone, restoring the old one afterwards.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        // Copied, because the later setenv may invalidate the pointer that getenv gave.
        if (tz) m_oldTz = tz;
        UseZone("UTC0");
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ClockForTests::Release();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

}  // namespace

TEST_F(TimeTest, PartsAreReadInLocalTime)
{
    const CTime t(1700000000);  // Tuesday 2023-11-14 22:13:20 UTC
    EXPECT_EQ(t.GetYear(), 2023);
    EXPECT_EQ(t.GetMonth(), 11);
    EXPECT_EQ(t.GetDay(), 14);
    EXPECT_EQ(t.GetHour(), 22);
    EXPECT_EQ(t.GetMinute(), 13);
    EXPECT_EQ(t.GetSecond(), 20);
    EXPECT_EQ(t.GetDayOfWeek(), 3);  // 1 = Sunday

    // POSIX offsets count westwards, so the minus sign means east: 22:13 plus 5 hours is 03:13 on
    // the next day, and day and weekday must both roll over.
    UseZone("XST-5");  // five hours east of UTC, no summer time
    EXPECT_EQ(t.GetHour(), 3);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetDayOfWeek(), 4);
}

TEST_F(TimeTest, FormatUsesStrftimeDirectivesWithEnglishNames)
{
    const CTime t(1700000000);
    struct Case { const char* format; const char* want; } cases[] = {
        {"%a %d %H-%M", "Tue 14 22-13"},
        {"- [Log start:%H:%M on %A %d %B %Y]", "- [Log start:22:13 on Tuesday 14 November 2023]"},
        {"%a, %b %d %y", "Tue, Nov 14 23"},
        {"no directives", "no directives"},
        {"%%", "%"},
        {"", ""},
    };
    const char* previous = std::setlocale(LC_TIME, nullptr);
    // A copy is needed, since the next setlocale call may overwrite the returned string.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_TIME, "");  // whatever the environment asks for must not change the names
    for (const auto& c : cases)
        EXPECT_EQ(t.Format(c.format), c.want) << c.format;
    std::setlocale(LC_TIME, saved.c_str());
    EXPECT_EQ(t.Format(nullptr), "");
}

TEST_F(TimeTest, FormatTakesLongResults)
{
    const std::string format(3000, 'x');
    // The result is 3004 characters long, so a small fixed buffer would show up here.
    EXPECT_EQ(CTime(0).Format((format + "%Y").c_str()), (format + "1970").c_str());
}

TEST_F(TimeTest, LocalAndSystemTimeDifferByTheZone)
{
    ClockForTests::SetWallTime(1700000000);
    UseZone("XST+3");  // three hours west of UTC
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wHour, 22);
    EXPECT_EQ(local.wHour, 19);
    EXPECT_EQ(local.wYear, 2023);
    EXPECT_EQ(local.wMonth, 11);
    EXPECT_EQ(local.wDay, 14);
    // SYSTEMTIME counts weekdays from 0, CTime from 1, so Tuesday is 2 here and 3 there.
    EXPECT_EQ(local.wDayOfWeek, 2);  // 0 = Sunday
    EXPECT_EQ(CTime::GetCurrentTime().GetHour(), 19);
}
