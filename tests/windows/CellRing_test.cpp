#include "windows/CellRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide in every variant, except codes 27-31.
class CellRingTest : public ::testing::Test {
protected:
    CellRingTest()
    {
        for (auto& variant : m_widths)
            for (int c = 0; c < 256; ++c)
                variant[c] = c >= 27 && c < 32 ? 0 : 10;
        m_ring.SetLayout(&m_widths, 100, 30);
    }

    // Each row's text, "+" in front of a continuation row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < m_ring.GetRowCount(); ++r) {
            std::string text = m_ring.IsContinuation(r) ? "+" : "";
            for (int i = m_ring.RowStart(r); i != m_ring.RowStart(r + 1); i = CellRing::Wrap(i + 1, CellRing::CellCapacity))
                if (!IsControlCell(m_ring.At(i)))
                    text += char(m_ring.At(i).ch);
            rows.push_back(text);
        }
        return rows;
    }

    std::string All() const
    {
        std::string text(200000, '\0');
        text.resize(m_ring.GetText(text.data(), int(text.size())));
        return text;
    }

    CellRing::WidthTable m_widths;
    CellRing m_ring;
};

TEST_F(CellRingTest, ALongWordBreaksAfterTheCellThatReachesTheWidth)
{
    m_ring.Append(CellText("abcdefghijklmnopqrstuvwxyz"));
    // 10 cells fill the first row; continuation rows have 70 pixels.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdefghij", "+klmnopq", "+rstuvwx", "+yz"}));
}

TEST_F(CellRingTest, WordsBreakAfterTheLastBlankBeforeTheWidth)
{
    m_ring.Append(CellText("one two three four five"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one two ", "+three ", "+four ", "+five"}));
    EXPECT_EQ(All(), "one two three four five\r\n");
}

TEST_F(CellRingTest, TrailingBlanksGoAndABlankLineIsEmpty)
{
    m_ring.Append(CellText("ab   "));
    m_ring.Append(CellText("     "));
    m_ring.Append(CellText(""));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ab", "", ""}));
    EXPECT_EQ(All(), "ab\r\n\r\n\r\n");
}

TEST_F(CellRingTest, AUtf8LineWrapsBetweenCharactersEachTakingItsGlyphsWidth)
{
    // Characters beyond a byte: 15 wide in plain text, 25 in bold.
    m_ring.SetLayout(&m_widths, 100, 30, [](int variant, char32_t) { return variant == 2 ? 25 : 15; });
    // The euro sign reaches the width: the row ends after its last byte, not inside it.
    m_ring.Append(CellText("abcdefghi\xE2\x82\xAC" "xyz"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdefghi\xE2\x82\xAC", "+xyz"}));
    const int euro = m_ring.RowStart(0) + 9;
    EXPECT_EQ(m_ring.CellWidth(euro), 15);
    EXPECT_EQ(m_ring.CellWidth(euro + 1), 0);
    EXPECT_EQ(m_ring.CellWidth(euro + 2), 0);
    EXPECT_EQ(m_ring.CodePointAt(euro), char32_t(0x20AC));
    // Part of a character copies all of it.
    EXPECT_EQ(m_ring.Text(euro + 1, euro + 1), "\xE2\x82\xAC");
    EXPECT_EQ(m_ring.Text(euro - 1, euro), "i\xE2\x82\xAC");

    // A bold character is measured in the bold font.
    m_ring.Append(CellText("\x02\xCE\xA9"));
    EXPECT_EQ(m_ring.CellWidth(m_ring.RowStart(2)), 25);

    // Code page 1252, and a line with one byte that is no UTF-8: a character a cell.
    m_ring.Append(CellText("caf\xE9"));
    m_ring.Append(CellText("\xC3\xA9 \xE9"));
    for (int row : {3, 4})
        for (int i = m_ring.RowStart(row); i != m_ring.RowStart(row + 1) - 1; ++i) {
            EXPECT_EQ(m_ring.CellWidth(i), 10) << row;
            EXPECT_EQ(m_ring.At(i).style & CellUtf8, 0) << row;
        }

    // Wrapped again at another width, characters stay whole.
    m_ring.SetLayout(&m_widths, 40, 0, [](int, char32_t) { return 15; });
    m_ring.Rewrap();
    EXPECT_EQ(Rows()[0], "abcd");
    EXPECT_EQ(Rows()[2], "+i\xE2\x82\xAC" "xy");
}

TEST_F(CellRingTest, RewrappingFollowsANewWidthAndKeepsTheLines)
{
    m_ring.Append(CellText("one two three four five"));
    m_ring.Append(CellText("six"));
    m_ring.SetLayout(&m_widths, 1000, 30);
    m_ring.Rewrap();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one two three four five", "six"}));
    m_ring.SetLayout(&m_widths, 50, 0);
    m_ring.Rewrap();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one ", "+two ", "+three", "+ ", "+four ", "+five", "six"}));
}

TEST_F(CellRingTest, AFullRingDropsATwentiethOfTheLinesAtOnce)
{
    // Ten cells a line: the 6554th line meets the oldest cell.
    for (int i = 0; i < 6553; ++i)
        m_ring.Append(CellText("123456789"));
    EXPECT_EQ(m_ring.GetDiscarded(), 0);
    EXPECT_EQ(m_ring.GetRowCount(), 6553);
    m_ring.Append(CellText("last line"));
    EXPECT_EQ(m_ring.GetDiscarded(), (6553 + 1) / 20);
    EXPECT_EQ(m_ring.GetRowCount(), 6554 - 327);
    EXPECT_FALSE(m_ring.IsContinuation(0));
    // Another round: history keeps moving, the newest line is whole.
    for (int i = 0; i < 10000; ++i)
        m_ring.Append(CellText("123456789"));
    m_ring.Append(CellText("newest"));
    const std::string all = All();
    EXPECT_EQ(all.substr(all.size() - 8), "newest\r\n");
    EXPECT_EQ(all.substr(0, 11), "123456789\r\n");
    EXPECT_EQ(m_ring.GetDiscarded() + m_ring.GetRowCount(), 16555);
}

TEST_F(CellRingTest, PastTheLineLimitTheOldestWholeLinesGo)
{
    for (int i = 0; i < CellRing::MaxLines + 6; ++i)
        m_ring.Append(CellText(i % 2 ? "cd" : "ab"));
    EXPECT_EQ(m_ring.GetLineCount(), CellRing::MaxLines);
    EXPECT_EQ(m_ring.GetRowCount(), CellRing::MaxLines);
    EXPECT_EQ(m_ring.GetDiscarded(), 6);
    EXPECT_EQ(All().substr(0, 4), "ab\r\n");

    // Narrow, every line takes more than one row: the limit counts lines.
    m_ring.SetLayout(&m_widths, 15, 0);
    m_ring.Rewrap();
    const int rows = m_ring.GetRowCount();
    EXPECT_GT(rows, CellRing::MaxLines);
    EXPECT_EQ(m_ring.GetLineCount(), CellRing::MaxLines);
    EXPECT_EQ(All().substr(0, 4), "ab\r\n");
    m_ring.Append(CellText("cd"));
    EXPECT_EQ(m_ring.GetLineCount(), CellRing::MaxLines);
    EXPECT_EQ(m_ring.GetRowCount(), rows);
    EXPECT_EQ(m_ring.GetDiscarded(), 6 + rows / CellRing::MaxLines);
    EXPECT_FALSE(m_ring.IsContinuation(0));
    EXPECT_EQ(All().substr(0, 4), "cd\r\n");
}

// Numbered lines of about a hundred characters until the ring has dropped
// some: the history is full.
std::vector<std::string> FillWithLongLines(CellRing& ring)
{
    std::vector<std::string> lines;
    for (int i = 0; ring.GetDiscarded() == 0; ++i) {
        lines.push_back("L" + std::to_string(i) + " the quick brown fox jumps over the lazy dog, " +
                        std::string(40, char('a' + i % 26)) + " end");
        ring.Append(CellText(lines.back().c_str()));
    }
    return lines;
}

TEST_F(CellRingTest, NarrowingAndWideningAFullHistoryKeepsEveryLine)
{
    FillWithLongLines(m_ring);
    const std::string before = All();
    const std::vector<std::string> wideRows = Rows();
    const int lines = m_ring.GetLineCount(), discarded = m_ring.GetDiscarded();

    // A character or two a row: far more rows than lines.
    m_ring.SetLayout(&m_widths, 20, 10);
    m_ring.Rewrap();
    EXPECT_GT(m_ring.GetRowCount(), CellRing::RowCapacity);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(m_ring.GetLineCount(), lines);
    EXPECT_EQ(m_ring.GetDiscarded(), discarded);
    // Lines that arrive while narrow wrap the same way and drop nothing yet.
    m_ring.Append(CellText("narrow"));
    EXPECT_EQ(All(), before + "narrow\r\n");

    m_ring.SetLayout(&m_widths, 100, 30);
    m_ring.Rewrap();
    std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "narrow");
    rows.pop_back();
    EXPECT_EQ(rows, wideRows);
}

TEST_F(CellRingTest, AFullRingDropsWholeLines)
{
    const std::vector<std::string> lines = FillWithLongLines(m_ring);
    EXPECT_FALSE(m_ring.IsContinuation(0));
    const std::string all = All();
    // The oldest line held is one of those appended, from its start.
    const std::string first = all.substr(0, all.find("\r\n"));
    const int n = std::stoi(first.substr(1));
    ASSERT_GT(n, 0);
    EXPECT_EQ(first, lines[n]);
    EXPECT_EQ(m_ring.GetLineCount(), int(lines.size()) - n);
}

TEST_F(CellRingTest, RowOfFindsTheRowHoldingACell)
{
    m_ring.Append(CellText("one two three four five"));
    m_ring.Append(CellText("six"));
    for (int r = 0; r < m_ring.GetRowCount(); ++r) {
        EXPECT_EQ(m_ring.RowOf(m_ring.RowStart(r)), r);
        EXPECT_EQ(m_ring.RowOf(m_ring.RowStart(r + 1) - 1), r);
    }
}

TEST_F(CellRingTest, ALineOfCellsWithoutWidthLongerThanTheRingBreaksIntoRows)
{
    // Such cells never reach the width; the line must not overwrite itself.
    const std::string line(100000, '\x1e');
    m_ring.Append(CellText(line.c_str()));
    m_ring.Append(CellText("after"));
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), "after");
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        EXPECT_LE(rows[r].size(), std::size_t(CellRing::MaxRowCells) + 1) << r;
    EXPECT_GT(m_ring.GetDiscarded(), 0);
}

TEST_F(CellRingTest, TextBetweenTwoCellsTakesLineEndsAsCrLf)
{
    m_ring.Append(CellText("ab"));
    m_ring.Append(CellText("cd"));
    EXPECT_EQ(m_ring.Text(1, 4), "b\r\ncd");
    char small[6];
    EXPECT_EQ(m_ring.GetText(small, sizeof small), 4);
    EXPECT_EQ(std::string(small, 4), "ab\r\n");
}

}  // namespace
