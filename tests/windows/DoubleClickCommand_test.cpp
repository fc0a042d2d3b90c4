// The line the double-click command makes for a nick: a lone "%" word stands for the nick,
// every other "%" is left to the command processor.
#include "windows/DoubleClickCommand.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* command;
    const char* line;
};

class DoubleClickLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DoubleClickLineTest, PutsTheNickForEveryLonePercent)
{
    EXPECT_EQ(DoubleClickLine(GetParam().command, "bob"), GetParam().line) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(Commands, DoubleClickLineTest,
                         ::testing::Values(LineCase{"/query %", "/query bob"}, LineCase{"%", "bob"},
                                           LineCase{"/msg % hi %, all ok", "/msg bob hi %, all ok"},
                                           LineCase{"/whois % %", "/whois bob bob"},
                                           // References and other percents stay for the processor.
                                           LineCase{"/query %sN%", "/query %sN%"}, LineCase{"/echo 100% sure", "/echo 100% sure"},
                                           LineCase{"/echo %%", "/echo %%"},
                                           // The blanks stay as they were.
                                           LineCase{"/query  %  ", "/query  bob  "}, LineCase{"", ""}));

TEST(DoubleClickLine, ANickIsTakenAsItIsWhateverItHolds)
{
    // Doubled, so that the processor's expansion gives it back whole.
    EXPECT_EQ(DoubleClickLine("/query %", "a%sN%b"), "/query a%%sN%%b");
}

}  // namespace
