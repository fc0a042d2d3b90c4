/*
 * Checks that text placed after a colour code is not read as part of it. AfterColourCode prepares
 * the text, CellText parses code and text together, and the plain text and first cell show whether
 * both survived. StripColourCodes is then tried on a mix of codes.
 */
#include "irc/ColourCodes.h"

#include "windows/CellText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Remote text after every form of colour code the client writes or a format
// might hold: the text comes through whole, in the code's colour.
struct CodeCase {
    const char* code;
    // The background is in the high four bits and the text colour in the low: "04,12" gives 0xC4.
    BYTE colour;
};

// Skips the unprintable \x03 at the start.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << "^C" << c.code + 1;
}

class TextAfterAColourCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TextAfterAColourCode, KeepsItsDigitsAndCommas)
{
    for (const char* remote : {"2024 meeting", "5", ",5 things", ",x", ",", "", "12,4 a", "x1"}) {
        const CellText cells(CString(GetParam().code) + AfterColourCode(remote));
        EXPECT_EQ(cells.GetPlainText(), remote) << "code " << GetParam().code + 1 << ", text " << remote;
        if (*remote) {
            EXPECT_EQ(cells.GetCell(0)->colour, GetParam().colour) << GetParam().code + 1 << " " << remote;
            EXPECT_EQ(cells.GetCell(0)->style, 0) << remote;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColourCodes, TextAfterAColourCode,
                         ::testing::Values(CodeCase{"\x03" "07", 7}, CodeCase{"\x03" "7", 7}, CodeCase{"\x03", 1},
                                           CodeCase{"\x03" "04,12", 0xC4}, CodeCase{"\x03" "4,2", 0x24}));

TEST(ColourCodes, TextThatCannotJoinACodeIsLeftAlone)
{
    for (const char* text : {"hello", ",x", ",", "", "x1", "\x03" "5"})
        EXPECT_EQ(AfterColourCode(text), text);
}

TEST(ColourCodes, StrippingLeavesTheTextAfterTheCodes)
{
    CString text = "\x03" "04,122024 \x03" "5,x \x03" "7" + AfterColourCode("12 apples");
    StripColourCodes(text);
    // A background takes two digits at most, so 2024 survives. The \x02 pair that kept 12 apart
    // from the 7 stays.
    EXPECT_EQ(text, "2024 ,x \x02\x02" "12 apples");
}

}  // namespace
