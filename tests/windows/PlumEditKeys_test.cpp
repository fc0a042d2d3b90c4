// The typing rules of the client's edit control.
#include "windows/PlumEditKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet, so B is 2, K is 11, R is 18
// and S is 19; Tab is 9. A result of 0 means that the key has no formatting code.
TEST(PlumEditKeys, FormattingKeysInsertTheirCodes)
{
    EXPECT_EQ(PlumEditKeys::FormattingCode(2), 2);    // Ctrl+B: bold
    EXPECT_EQ(PlumEditKeys::FormattingCode(9), 31);   // Tab: underline
    EXPECT_EQ(PlumEditKeys::FormattingCode(11), 3);   // Ctrl+K: colour
    EXPECT_EQ(PlumEditKeys::FormattingCode(18), 22);  // Ctrl+R: reverse
    EXPECT_EQ(PlumEditKeys::FormattingCode(19), 15);  // Ctrl+S: plain
    for (UINT other : {0u, 1u, 3u, 13u, UINT('a'), UINT('{'), 255u, 0x1000u})
        EXPECT_EQ(PlumEditKeys::FormattingCode(other), 0) << other;
}

struct IndentCase {
    const char* line;
    // Number of spaces that the new line starts with.
    int afterEnter;
    // Number of spaces put in front of an opening brace typed on this line.
    int beforeBrace;
};

class PlumEditIndent : public ::testing::TestWithParam<IndentCase> {};

TEST_P(PlumEditIndent, FollowsTheLine)
{
    EXPECT_EQ(PlumEditKeys::IndentAfterEnter(CString(GetParam().line)), GetParam().afterEnter);
    EXPECT_EQ(PlumEditKeys::SpacesBeforeBrace(CString(GetParam().line)), GetParam().beforeBrace);
}

// The indent is the count of leading spaces, less 2 when the first other character is a closing
// brace, and not below 0: six spaces and a brace give 4, one space and a brace give 0. A leading
// tab ends the count. A brace gets 2 spaces unless the line is blank.
INSTANTIATE_TEST_SUITE_P(Cases, PlumEditIndent,
                         ::testing::Values(IndentCase{"", 0, 0}, IndentCase{"    ", 4, 0},
                                           IndentCase{"  x = 1", 2, 2}, IndentCase{"      }", 4, 2},
                                           IndentCase{"      } else", 4, 2}, IndentCase{"}", 0, 2},
                                           IndentCase{" }", 0, 2}, IndentCase{"  }", 0, 2},
                                           IndentCase{"x }", 0, 2}, IndentCase{"\t  y", 0, 2}));

TEST(PlumEditKeys, OnlyTheFirst512CharactersCount)
{
    EXPECT_EQ(PlumEditKeys::IndentAfterEnter(CString(std::string(600, ' ').c_str())), 512);
    // The x is character 513, so the line still counts as blank and the result is 0 instead of 2.
    EXPECT_EQ(PlumEditKeys::SpacesBeforeBrace(CString((std::string(512, ' ') + "x").c_str())), 0);
}

}  // namespace
