/*
 * Checks the tick count, the wall clock and the system time, both running for real and under test
 * control through ClockForTests. Freeze and SetWallTime stop the clocks at chosen values, Advance
 * then moves ticks and wall time together, and Release goes back to real time. That control is
 * shared by the whole process, so the fixture releases it after each test.
 */
#include "base/Clock.h"
#include "base/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so a frozen clock cannot leak into the
    // next test.
    void TearDown() override { ClockForTests::Release(); }
};

}  // namespace

TEST_F(ClockTest, RealTicksNeverGoBack)
{
    ULONGLONG last = GetTickCount64();
    for (int i = 0; i < 1000; ++i) {
        const ULONGLONG now = GetTickCount64();
        ASSERT_GE(now, last);
        last = now;
    }
    Sleep(2);
    EXPECT_GT(GetTickCount64(), last);
}

TEST_F(ClockTest, TickCountKeepsRisingAcrossTheThirtyTwoBitWrap)
{
    ClockForTests::Freeze(0xFFFFFFF0ull);
    EXPECT_EQ(GetTickCount64(), 0xFFFFFFF0ull);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    const ULONGLONG before = GetTickCount64();

    // 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits are 0x10.
    ClockForTests::Advance(0x20);
    EXPECT_EQ(GetTickCount64(), 0x100000010ull);
    EXPECT_GT(GetTickCount64(), before);
    EXPECT_EQ(GetTickCount(), 0x10u);  // the 32-bit view wrapped
    // Elapsed time in 32-bit arithmetic still comes out right across the wrap.
    EXPECT_EQ(DWORD(GetTickCount() - DWORD(before)), 0x20u);
}

TEST_F(ClockTest, FrozenClocksMoveOnlyByAdvance)
{
    ClockForTests::Freeze(1000);
    ClockForTests::SetWallTime(1700000000);
    Sleep(5);
    EXPECT_EQ(GetTickCount64(), 1000u);
    EXPECT_EQ(GetWallTime(), 1700000000);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000);

    ClockForTests::Advance(1500);
    EXPECT_EQ(GetTickCount64(), 2500u);
    // 1500 ms past 1700000000 is 1700000001.5: the wall time drops the half second, and it turns
    // up as 500 in wMilliseconds.
    EXPECT_EQ(GetWallTime(), 1700000001);
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wMilliseconds, 500);
    EXPECT_EQ(utc.wSecond, 21);  // 1700000001 is 2023-11-14 22:13:21 UTC
}

TEST_F(ClockTest, SetWallTimeAloneFreezesTheTicksToo)
{
    // 86400 seconds is one whole day, hence 2 January 1970 below.
    ClockForTests::SetWallTime(86400);
    const ULONGLONG ticks = GetTickCount64();
    Sleep(5);
    EXPECT_EQ(GetTickCount64(), ticks);
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wYear, 1970);
    EXPECT_EQ(utc.wMonth, 1);
    EXPECT_EQ(utc.wDay, 2);
    EXPECT_EQ(utc.wDayOfWeek, 5);  // Friday
}

TEST_F(ClockTest, AdvanceIsThreadSafe)
{
    ClockForTests::Freeze(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            // Eight threads of 1000 steps must add up to 8000; an update lost between threads
            // would leave the total short.
            for (int i = 0; i < 1000; ++i) ClockForTests::Advance(1);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(GetTickCount64(), 8000u);
}

TEST_F(ClockTest, ReleaseReturnsToTheRealClocks)
{
    ClockForTests::Freeze(5);
    ClockForTests::SetWallTime(0);
    ClockForTests::Release();
    EXPECT_GT(GetTickCount64(), 5u);
    EXPECT_GT(GetWallTime(), 1600000000);
}
