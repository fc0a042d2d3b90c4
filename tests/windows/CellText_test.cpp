/*
 * Checks how CellText turns text with control codes into cells of character, style and colour, and
 * how it copies, joins, searches and marks them. Runs groups neighbouring cells that look alike,
 * and Linked picks out the stretches marked as links, so the tables can state results as readable
 * text. Other tests look at cells by index, which counts cells and not source bytes: a style or
 * colour code takes up no cell.
 */
#include "windows/CellText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Styled {
    std::string text;
    BYTE style;
    // The text colour is in the low four bits and the background in the high four: code 05,12
    // gives 0xC5.
    BYTE colour;
    friend bool operator==(const Styled&, const Styled&) = default;
};

// Lets a failed comparison print the runs. The casts matter, since a BYTE would be written as a
// character.
std::ostream& operator<<(std::ostream& os, const Styled& s)
{
    return os << '"' << s.text << "\" style " << int(s.style) << " colour " << int(s.colour);
}

// The text as runs of equal style and colour, so tests say what a reader sees.
std::vector<Styled> Runs(const CellText& t)
{
    std::vector<Styled> runs;
    for (int i = 0; i < t.GetLength(); ++i) {
        const Cell& c = *t.GetCell(i);
        // The test for empty comes first because back() needs an element.
        if (runs.empty() || runs.back().style != c.style || runs.back().colour != c.colour)
            runs.push_back({"", c.style, c.colour});
        runs.back().text += char(c.ch);
    }
    return runs;
}

struct ColourCase {
    const char* source;
    std::vector<Styled> runs;
};

class ColourCodes : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourCodes, GiveTheseRuns)
{
    EXPECT_EQ(Runs(CellText(GetParam().source)), GetParam().runs) << GetParam().source;
}

// Numbers above 15 wrap at 16: 20 gives 4, and 99 gives 3. A comma with no digit after it stays in
// the text. Equal text and background colours are kept apart: 3,3 falls back to background 0,
// while 0,0 gets background 1 (0x10). The literals are split after \x03 because a hex escape would
// swallow the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    CellText, ColourCodes,
    ::testing::Values(
        ColourCase{"\x03x", {{"x", 0, 1}}},
        ColourCase{"\x03" "5,a", {{",a", 0, 5}}},
        ColourCase{"\x03" "3,3x", {{"x", 0, 3}}},
        ColourCase{"\x03" "0,0x", {{"x", 0, 0x10}}},
        ColourCase{"\x03" "0x", {{"x", 0, 0x10}}},
        ColourCase{"\x03" "12,4x", {{"x", 0, 0x4C}}},
        ColourCase{"\x03" "04x", {{"x", 0, 4}}},
        ColourCase{"\x03" "4x", {{"x", 0, 4}}},
        ColourCase{"\x03" "20x", {{"x", 0, 4}}},
        // Two digits at most: remote text after a code keeps its digits.
        ColourCase{"\x03" "072024 meeting", {{"2024 meeting", 0, 7}}},
        ColourCase{"\x03" "05,122024", {{"2024", 0, 0xC5}}},
        ColourCase{"\x03" "99999999999999999999x", {{"999999999999999999x", 0, 3}}},
        ColourCase{"\x03" "5,", {{",", 0, 5}}},
        ColourCase{"a\x03", {{"a", 0, 1}}}));

// Cell 0 can be read even at length 0: it is the end cell, and it carries the default colour 1.
TEST(CellText, EmptySourceIsTheEndCellAlone)
{
    CellText t("");
    EXPECT_EQ(t.GetLength(), 0);
    EXPECT_TRUE(IsEndCell(*t.GetCell(0)));
    EXPECT_EQ(t.GetCell(0)->colour, 1);
    EXPECT_EQ(CellText().GetLength(), 0);
}

// Style bits add up: \x02 gives 0x10 and \x1f gives 0x20, so both together show as 0x30 until \x0f
// clears them along with colour 4.
TEST(CellText, StyleCodesToggleAndResetClearsStyleAndColour)
{
    EXPECT_EQ(Runs(CellText("\x02" "abcd\x02" "ef")), (std::vector<Styled>{{"abcd", 0x10, 1}, {"ef", 0, 1}}));
    EXPECT_EQ(Runs(CellText("\x03" "4\x02\x1f" "ab\x0f" "cd")),
              (std::vector<Styled>{{"ab", 0x30, 4}, {"cd", 0, 1}}));
    EXPECT_EQ(Runs(CellText("\x16r\x16\x08n\x08")), (std::vector<Styled>{{"r", 0x08, 1}, {"n", 0x80, 1}}));
    // The other control bytes and high bytes are ordinary characters.
    EXPECT_EQ(CellText("\x01\x07\x1e\xff").GetPlainText(), "\x01\x07\x1e\xff");
}

TEST(CellText, CopiesAndJoinsAreSizedToTheirText)
{
    CellText a("\x02" "ab");
    CellText b("cd");
    CellText sum = a + b;
    EXPECT_EQ(sum.GetPlainText(), "abcd");
    // Each half keeps its own style: the bold left open in the first text does not run on into the
    // second.
    EXPECT_EQ(sum.GetCell(1)->style, CellBold);
    EXPECT_EQ(sum.GetCell(2)->style, 0);
    EXPECT_TRUE(IsEndCell(*sum.GetCell(4)));

    CellText copy(sum);
    copy.GetCell(0)->ch = 'X';
    EXPECT_EQ(sum.GetPlainText(), "abcd");
    a = copy;
    EXPECT_EQ(a.GetPlainText(), "Xbcd");
    // Assigning through a reference makes the object its own source, and its text must survive
    // that.
    CellText& same = a;
    a = same;
    EXPECT_EQ(a.GetPlainText(), "Xbcd");
}

TEST(CellText, FindMatchesConsecutiveCellsAndStopsAtTheEnd)
{
    // The doubled h makes a match begin and fail at 0 before the real one at 1.
    CellText t("hhttp://x");
    EXPECT_EQ(t.Find("http://", 0), 1);
    EXPECT_EQ(t.Find("http://", 2), -1);
    EXPECT_EQ(t.Find("x", 0), 8);
    EXPECT_EQ(t.Find("x!", 0), -1);
    EXPECT_EQ(t.Find("", 0), -1);
    // Starts beyond the text are bounded, not read past the array.
    EXPECT_EQ(t.Find("h", 1000), -1);
    EXPECT_EQ(t.Find("h", -5), 0);
    EXPECT_TRUE(IsEndCell(*t.GetCell(1000)));

    // \xc9 and \xe9 are the capital and small form of one accented letter in code page 1252, so
    // ignoring case has to reach beyond ASCII.
    CellText accented("caf\xc9 HTTP");
    EXPECT_EQ(accented.FindNoCase("\xe9 http", 0), 3);
    EXPECT_EQ(accented.Find("\xe9", 0), -1);
}

// The marked runs of a line, with URL colour 12 and highlight colour 4 over
// "kestrin,zz", separated by "|".
std::string Linked(const char* source)
{
    CellText t(source);
    t.MarkLinks(12, 4, "kestrin,zz");
    std::string runs;
    bool inside = false;
    for (int i = 0; i < t.GetLength(); ++i) {
        const bool link = t.GetCell(i)->style & CellLink;
        // A bar is written only when a new run starts and an earlier one exists, so there is none
        // at either end.
        if (link && !inside && !runs.empty())
            runs += '|';
        if (link)
            runs += char(t.GetCell(i)->ch);
        inside = link;
    }
    return runs;
}

struct LinkCase {
    const char* source;
    const char* marked;
};

class AddressMarking : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AddressMarking, MarksTheseRuns)
{
    EXPECT_EQ(Linked(GetParam().source), GetParam().marked) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    CellText, AddressMarking,
    ::testing::Values(
        LinkCase{"see http://a.example/x, ok", "http://a.example/x"},
        LinkCase{"http:// then http://b.example", "http://b.example"},
        LinkCase{"(http://a.example/x).", "http://a.example/x)"},
        LinkCase{"(http://a.example/x)", "http://a.example/x"},
        LinkCase{"http://a.example/x-", "http://a.example/x"},
        LinkCase{"ftp://files.example;x", "ftp://files.example"},
        LinkCase{"telnet://bbs.example", "telnet://bbs.example"},
        LinkCase{"www.example.org www.a.b www.ab.example", "www.example.org|www.ab.example"},
        LinkCase{"www..example.org", ""},
        LinkCase{"HTTP://A.EXAMPLE WWW.EXAMPLE.ORG", ""},
        LinkCase{"http://sho http://sh", "http://sho"},
        LinkCase{"go http://a.b/x.htmlmore", "http://a.b/x.html"},
        LinkCase{"http://a.b/x.html?q=1", "http://a.b/x.html?q=1"},
        // ".html" in a later word does not stretch the address over blanks.
        LinkCase{"http://a.b see x.html", "http://a.b"}));

TEST(CellText, LinksTakeTheUrlColourAndKeepTheirBackground)
{
    CellText t("\x03" "3,9http://a.example");
    t.MarkLinks(12, 4, "");
    // Colour 3 on 9 is 0x93; the link colour 12 (0xC) replaces only the low half.
    EXPECT_EQ(t.GetCell(0)->colour, 0x9C);
    EXPECT_EQ(t.GetCell(0)->style, CellLink);
}

TEST(CellText, HighlightWordsColourEveryOccurrenceOutsideLinksAndNicks)
{
    CellText t("Kestrin \x08kestrin\x08 http://kestrin.example KESTRINkestrin zz");
    // The empty word between the two commas must match nothing, or the blank at 53 would be
    // coloured.
    t.MarkLinks(12, 4, "kestrin,,zz");
    // Masks off the background, leaving the text colour.
    auto fg = [&](int i) { return t.GetCell(i)->colour & 15; };
    EXPECT_EQ(fg(0), 4);
    EXPECT_EQ(fg(6), 4);
    EXPECT_EQ(fg(8), 1);    // nickname span
    EXPECT_EQ(fg(23), 12);  // inside the address
    EXPECT_EQ(fg(39), 4);   // "KESTRINkestrin": both occurrences
    EXPECT_EQ(fg(46), 4);
    EXPECT_EQ(fg(54), 4);   // "zz"
    EXPECT_EQ(fg(53), 1);   // the blank before it
}

TEST(CellText, AnAddressInABoldUnderlinedNickSpanNeverBecomesAControlCell)
{
    // Byte 1 is an ordinary character here, inside an address whose cells already carry the
    // nickname, bold and underline bits; the link mark on top must not make it read as a control
    // cell. The 17 characters up to the slash, byte 1 and the x make 19 cells.
    CellText t("\x08\x02\x1f" "http://a.example/\x01x");
    t.MarkLinks(12, 4, "");
    EXPECT_EQ(t.GetLength(), 19);
    for (int i = 0; i < t.GetLength(); ++i)
        EXPECT_FALSE(IsControlCell(*t.GetCell(i))) << i;
}

}  // namespace
