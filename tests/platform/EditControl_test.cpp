// The edit control's text rules: the limit (never splitting a line break), replacements,
// single-line texts cut at their first line break, word moves, wrapping and the line queries.
#include "Framework.h"
#include "ui/EditBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(EditBufferTest, ReplacingKeepsToTheLimitAndNeverSplitsALineBreak)
{
    struct Case {
        const char* before;
        int selStart, selEnd, limit;
        const char* insert;
        const char* after;
        bool whole;
        int caret;
    };
    const Case cases[] = {
        {"abc", 1, 2, 10, "XYZ", "aXYZc", true, 4},
        {"abc", 3, 3, 5, "defg", "abcde", false, 5},
        {"abc", 0, 3, 3, "wxyz", "wxy", false, 3},
        {"ab", 2, 2, 3, "\r\n", "ab", false, 2},  // a CR without its LF is not kept
        {"", 0, 0, 0, "anything", "anything", true, 8},  // 0 is no limit
        {"abcdef", 1, 5, 10, "", "af", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EditBuffer buffer;
        buffer.SetText(c.before);
        buffer.SetLimit(c.limit);
        buffer.SetSel(c.selStart, c.selEnd);
        EXPECT_EQ(buffer.ReplaceSelection(c.insert), c.whole);
        EXPECT_EQ(buffer.Text(), c.after);
        EXPECT_EQ(buffer.Caret(), c.caret);
        EXPECT_FALSE(buffer.HasSelection());
    }
}

TEST(EditBufferTest, SelectionsAreClampedAndMinusOneMeansNoneOrTheEnd)
{
    EditBuffer buffer;
    buffer.SetText("hello");
    buffer.SetSel(2, -1);
    EXPECT_EQ(buffer.SelStart(), 2);
    EXPECT_EQ(buffer.SelEnd(), 5);
    buffer.SetSel(9, 99);
    EXPECT_EQ(buffer.SelStart(), 5);
    buffer.SetSel(4, 1);  // backwards: the caret is at 1
    EXPECT_EQ(buffer.SelStart(), 1);
    EXPECT_EQ(buffer.Caret(), 1);
    buffer.SetSel(-1, 0);
    EXPECT_FALSE(buffer.HasSelection());
}

TEST(EditBufferTest, WordMovesStopAtWordEdges)
{
    EditBuffer buffer;
    buffer.SetText("/join #chan  now");
    EXPECT_EQ(buffer.NextWord(0), 1);
    EXPECT_EQ(buffer.NextWord(1), 7);
    EXPECT_EQ(buffer.NextWord(7), 13);
    EXPECT_EQ(buffer.PreviousWord(16), 13);
    EXPECT_EQ(buffer.PreviousWord(13), 7);
    EXPECT_EQ(buffer.WordStart(9), 7);
    EXPECT_EQ(buffer.WordEnd(9), 11);
}

TEST(EditBufferTest, MultiLineTextsBreakAtLineEndsAndWrapAtTheLastBlankThatFits)
{
    auto fixed = [](int x, char) { return x + 10; };  // every character 10 wide
    EditBuffer buffer;
    buffer.SetText("one two three\r\nfour\nfive");
    buffer.Layout(true, 0, fixed);
    ASSERT_EQ(buffer.Lines().size(), 3u);
    EXPECT_EQ(buffer.Lines()[1].start, 15);
    EXPECT_EQ(buffer.Lines()[1].end, 19);
    EXPECT_EQ(buffer.Lines()[2].start, 20);
    buffer.Layout(true, 75, fixed);  // 7 characters a line; blanks may hang past the edge
    ASSERT_EQ(buffer.Lines().size(), 4u);
    EXPECT_EQ(buffer.Text().substr(std::size_t(buffer.Lines()[0].start), std::size_t(buffer.Lines()[0].end - buffer.Lines()[0].start)), "one two ");
    EXPECT_EQ(buffer.Lines()[1].start, 8);
    EXPECT_EQ(buffer.LineOf(8), 1) << "a wrap point belongs to the next line";
    // A word longer than a line is broken inside.
    buffer.SetText("abcdefghijkl");
    buffer.Layout(true, 55, fixed);
    ASSERT_EQ(buffer.Lines().size(), 3u);
    EXPECT_EQ(buffer.Lines()[0].end, 5);
    buffer.Layout(false, 55, fixed);
    EXPECT_EQ(buffer.Lines().size(), 1u);
}

class EditWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    CWnd m_parent;
};

TEST_F(EditWindowTest, LineQueriesOfAMultiLineEdit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, RECT{0, 0, 300, 200}, &m_parent, 1));
    edit.SetWindowText("first line\r\nsecond\r\n\r\nlast");
    EXPECT_EQ(edit.GetLineCount(), 4);
    EXPECT_EQ(edit.LineIndex(1), 12);
    EXPECT_EQ(edit.LineIndex(3), 22);
    EXPECT_EQ(edit.LineIndex(4), -1);
    EXPECT_EQ(edit.LineLength(13), 6);
    EXPECT_EQ(edit.LineLength(20), 0);
    EXPECT_EQ(edit.LineFromChar(23), 3);
    char buffer[16];
    EXPECT_EQ(edit.GetLine(1, buffer, 4), 4) << "no more than asked for";
    EXPECT_EQ(std::string(buffer, 4), "seco");
    EXPECT_EQ(edit.GetLine(0, buffer, 16), 10);
    EXPECT_EQ(std::string(buffer, 10), "first line");
    edit.SetSel(14, 14);
    EXPECT_EQ(edit.LineIndex(-1), 12) << "-1: the caret's line";
}

TEST_F(EditWindowTest, ASingleLineEditTakesTheTextUpToItsFirstLineBreak)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, RECT{0, 0, 300, 24}, &m_parent, 1));
    edit.SetWindowText("one\r\ntwo");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "one");
    EXPECT_EQ(edit.GetLineCount(), 1);
}

TEST_F(EditWindowTest, CopyCutAndPasteGoThroughTheClipboard)
{
    CEdit from, to;
    ASSERT_TRUE(from.Create(WS_VISIBLE | WS_BORDER, RECT{0, 0, 300, 24}, &m_parent, 1));
    ASSERT_TRUE(to.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE, RECT{0, 30, 300, 90}, &m_parent, 2));
    from.SetWindowText("hello world");
    from.SetSel(6, 11);
    from.Cut();
    CString text;
    from.GetWindowText(text);
    EXPECT_EQ(text, "hello ");
    to.Paste();
    to.Paste();
    to.GetWindowText(text);
    EXPECT_EQ(text, "worldworld");
    // Read-only text can be copied but not changed.
    to.SetReadOnly();
    to.SetSel(0, 5);
    to.Cut();
    to.GetWindowText(text);
    EXPECT_EQ(text, "worldworld");
    to.Copy();
    from.SetSel(0, -1);
    from.Paste();
    from.GetWindowText(text);
    EXPECT_EQ(text, "world");
    EXPECT_FALSE(from.CanUndo()) << "replacements cannot be undone";
}

TEST_F(EditWindowTest, ASingleLineEditScrollsToKeepTheCaretInSight)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 80, 24}, &m_parent, 1));
    for (int i = 0; i < 60; ++i)
        edit.SendMessage(WM_CHAR, 'w', 1);
    const CPoint caret = edit.PosFromChar(60);
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, 80) << "the end of the text is in sight";
    EXPECT_LT(edit.PosFromChar(0).x, 0) << "the start has scrolled away to the left";
    edit.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    EXPECT_GE(edit.PosFromChar(0).x, 0);
}

}  // namespace
