// The transfer window's texts: sizes, times left and the rate behind them.
#include "dcc/DCCFormat.h"
#include "dcc/TransferRate.h"

#include <gtest/gtest.h>

namespace {

TEST(DCCFormatTest, SizesCutTheirDecimals)
{
    // KB has one decimal and MB two, both cut: 1023 / 1024 = 0.999 gives 0.9. MB starts at half a
    // megabyte, 524288, and 1099511627776 bytes are still told in MB.
    const struct {
        ULONGLONG bytes;
        const char* text;
    } cases[] = {
        {0, "0.0 KB"},
        {1023, "0.9 KB"},
        {1024, "1.0 KB"},
        {524287, "511.9 KB"},
        {524288, "0.50 MB"},
        {1048575, "0.99 MB"},
        {1048576, "1.00 MB"},
        {4294967296ULL + 1048576, "4097.00 MB"},
        {1099511627776ULL, "1048576.00 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(DCCFormatTest, DurationsRoundToMinutesAndHours)
{
    // Up to 90 seconds stay seconds. Above that the time is rounded to minutes and then split:
    // 5429 / 60 = 90.48 gives 90 minutes, 5430 / 60 = 90.5 gives 91, hence 1 hour 31.
    const struct {
        ULONGLONG seconds;
        const char* text;
    } cases[] = {
        {0, "0 seconds"},
        {90, "90 seconds"},
        {91, "2 minutes"},
        {5429, "90 minutes"},
        {5430, "1 hour 31 mins"},
        {7169, "1 hour 59 mins"},
        {7170, "2 hours 0 mins"},
        {100000, "27 hours 47 mins"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(DCCFormatTest, TheRateIsMeasuredOverElevenSeconds)
{
    struct Step {
        ULONGLONG count, seconds;
        LONGLONG rate;
    };
    // -1 means no rate yet. The first nonzero count is the base; a sample at least 11 seconds
    // later gives the rate and becomes the next base: (10000 - 100) / 11 = 900. Samples in between
    // leave the rate alone, so in the last row second 29 is measured from second 18: 220000 / 11 =
    // 20000.
    const struct {
        const char* name;
        Step steps[4];
    } cases[] = {
        {"nothing yet", {{0, 0, -1}, {0, 20, -1}, {0, 40, -1}, {0, 60, -1}}},
        {"too soon", {{100, 0, -1}, {5000, 10, -1}, {10000, 11, 900}, {10000, 12, 900}}},
        {"stalled", {{1000, 100, -1}, {1000, 111, 0}, {1000, 200, 0}, {2100, 211, 100}}},
        {"resumed far in", {{5000000000ULL, 7, -1}, {5000110000ULL, 18, 10000}, {5000110000ULL, 20, 10000}, {5000330000ULL, 29, 20000}}},
    };
    for (const auto& c : cases) {
        TransferRate rate;
        for (const Step& step : c.steps) {
            rate.Sample(step.count, step.seconds);
            EXPECT_EQ(rate.Get(), step.rate) << c.name << " at " << step.seconds;
        }
    }
}

}  // namespace
