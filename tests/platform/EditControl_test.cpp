// The edit control's text rules: the limit (never splitting a line break), replacements and
// their undo, single-line texts cut at their first line break, word moves, wrapping and the line
// queries; and the right button's menu.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "ui/ControlLook.h"
#include "ui/EditBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Drives the editing rules at two levels: EditBuffer alone, with selections, replacements, layout
// and undo called directly, and then real CEdit windows that get messages, clipboard calls and
// clicks through the headless display. Positions are byte offsets throughout, so a character of
// several bytes moves the caret by more than one. Many tests are tables whose rows each start from
// a fresh buffer or window, while others run as one sequence in which each step builds on the
// text, caret and undo state left by the last.
TEST(EditBufferTest, ReplacingKeepsToTheLimitAndNeverSplitsALineBreak)
{
    struct Case {
        const char* before;
        int selStart, selEnd, limit;
        const char* insert;
        const char* after;
        // What ReplaceSelection must return: true only if the whole insert went in.
        bool whole;
        int caret;
    };
    // The selected text is removed before the room is counted. "abc" with limit 5 has room for two
    // more, so "defg" is cut to "de"; with all of "abc" selected and limit 3, there is room for
    // three of "wxyz". The caret ends behind what was really inserted.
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
    // An end of -1 stands for the length of the text, here 5.
    buffer.SetSel(2, -1);
    EXPECT_EQ(buffer.SelStart(), 2);
    EXPECT_EQ(buffer.SelEnd(), 5);
    // Both ends lie past the text and are pulled back to 5, which leaves an empty selection at the
    // end.
    buffer.SetSel(9, 99);
    EXPECT_EQ(buffer.SelStart(), 5);
    // SelStart is the smaller end whichever way the selection was made; the caret keeps to the
    // second argument.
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
    // Words are runs of letters here: the slash, the # and the blanks are skipped alike. From 1
    // the move passes "join", the blank and the # and stops at the c at 7; from 7 it passes both
    // blanks to reach 13.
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
    // Takes the x reached so far and returns the x after the character, so the layout needs no
    // font and its numbers can be worked out by hand.
    auto fixed = [](int x, char) { return x + 10; };  // every character 10 wide
    EditBuffer buffer;
    buffer.SetText("one two three\r\nfour\nfive");
    // Width 0 turns wrapping off and leaves only the breaks in the text. The first line's 13
    // characters and its two-byte break put "four" at 15; the single "\n" at 19 puts "five" at 20.
    buffer.Layout(true, 0, fixed);
    ASSERT_EQ(buffer.Lines().size(), 3u);
    EXPECT_EQ(buffer.Lines()[1].start, 15);
    EXPECT_EQ(buffer.Lines()[1].end, 19);
    EXPECT_EQ(buffer.Lines()[2].start, 20);
    // "one two" fills 70 of the 75, and the blank behind it stays on that line although it reaches
    // 80. "three" therefore starts at 8.
    buffer.Layout(true, 75, fixed);  // 7 characters a line; blanks may hang past the edge
    ASSERT_EQ(buffer.Lines().size(), 4u);
    EXPECT_EQ(buffer.Text().substr(std::size_t(buffer.Lines()[0].start), std::size_t(buffer.Lines()[0].end - buffer.Lines()[0].start)), "one two ");
    EXPECT_EQ(buffer.Lines()[1].start, 8);
    EXPECT_EQ(buffer.LineOf(8), 1) << "a wrap point belongs to the next line";
    // A word longer than a line is broken inside.
    buffer.SetText("abcdefghijkl");
    // At 10 each, five characters fit into 55, so twelve split into 5, 5 and 2.
    buffer.Layout(true, 55, fixed);
    ASSERT_EQ(buffer.Lines().size(), 3u);
    EXPECT_EQ(buffer.Lines()[0].end, 5);
    // Without multi-line layout the width is ignored and there is one line.
    buffer.Layout(false, 55, fixed);
    EXPECT_EQ(buffer.Lines().size(), 1u);
}

TEST(EditBufferTest, UndoTakesBackTheLastStepAndTypingJoinsOneStep)
{
    using U = EditBuffer::UndoAs;
    struct Edit {
        int selStart, selEnd;
        const char* text;
        // Typing may join the step before it, Step always stands alone, and Nothing makes an edit
        // that cannot be undone.
        U as;
    };
    struct Case {
        const char* what;
        const char* before;
        std::vector<Edit> edits;
        const char* afterUndo;  // null: nothing to undo
        int selStart, selEnd;   // what the undo selects
    };
    // Joined steps are undone as one. Two backspaces turn "abcd" into "abc" and then "ab"; the
    // undo brings back "cd" and selects 2 to 4. Two deletes at 1 take b and then c, and the undo
    // selects 1 to 3. In the second row the b is typed and removed again within the step, leaving
    // "ac", and one undo still returns to the empty text.
    const Case cases[] = {
        {"typed characters are one step", "x", {{1, 1, "a", U::Typing}, {2, 2, "b", U::Typing}, {3, 3, "c", U::Typing}}, "x", 1, 1},
        {"backspacing over them shortens the step", "", {{0, 0, "a", U::Typing}, {1, 1, "b", U::Typing}, {1, 2, "", U::Typing}, {1, 1, "c", U::Typing}}, "", 0, 0},
        {"backspaces join", "abcd", {{3, 4, "", U::Typing}, {2, 3, "", U::Typing}}, "abcd", 2, 4},
        {"deletes join", "abcd", {{1, 2, "", U::Typing}, {1, 2, "", U::Typing}}, "abcd", 1, 3},
        {"typing over a selection puts the selection back", "hello world", {{6, 11, "t", U::Typing}, {7, 7, "o", U::Typing}}, "hello world", 6, 11},
        {"typing elsewhere starts a new step", "abc", {{3, 3, "x", U::Typing}, {0, 0, "y", U::Typing}}, "abcx", 0, 0},
        {"a paste stands alone", "ab", {{2, 2, "c", U::Typing}, {3, 3, "PASTE", U::Step}}, "abc", 3, 3},
        {"typing after a paste does not join it", "", {{0, 0, "PASTE", U::Step}, {5, 5, "d", U::Typing}}, "PASTE", 5, 5},
        {"a replacement that cannot be undone forgets the step", "ab", {{2, 2, "c", U::Typing}, {0, 0, "-", U::Nothing}}, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBuffer buffer;
        buffer.SetText(c.before);
        EXPECT_FALSE(buffer.CanUndo()) << "new text has nothing to undo";
        for (const Edit& e : c.edits) {
            buffer.SetSel(e.selStart, e.selEnd);
            buffer.ReplaceSelection(e.text, e.as);
        }
        // Kept for the last check: a second Undo takes back the first one and must bring this text
        // back.
        const std::string edited = buffer.Text();
        // After a replacement made as Nothing the older step no longer fits the text, so Undo must
        // refuse instead of restoring at positions that have moved.
        if (!c.afterUndo) {
            EXPECT_FALSE(buffer.CanUndo());
            EXPECT_FALSE(buffer.Undo());
            continue;
        }
        ASSERT_TRUE(buffer.Undo());
        EXPECT_EQ(buffer.Text(), c.afterUndo);
        EXPECT_EQ(buffer.SelStart(), c.selStart);
        EXPECT_EQ(buffer.SelEnd(), c.selEnd);
        ASSERT_TRUE(buffer.Undo()) << "undoing the undo";
        EXPECT_EQ(buffer.Text(), edited);
    }
}

TEST(EditBufferTest, Utf8TextMovesSelectsAndCutsByWholeCharacters)
{
    EditBuffer buffer;
    // The literal is split before the b because b is a hex digit and would otherwise be read as
    // part of the \xAC escape.
    buffer.SetText("a\xC3\xA9\xE2\x82\xAC" "b\r\n");  // a, e acute, euro, b, line break
    ASSERT_TRUE(buffer.Utf8());
    // The characters take 1, 2, 3 and 1 bytes. The line break at 7 counts as one character of two
    // bytes, so the caret can't stop between CR and LF.
    const int starts[] = {0, 1, 3, 6, 7, 9};
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(buffer.NextChar(starts[i]), starts[i + 1]);
        EXPECT_EQ(buffer.PreviousChar(starts[i + 1]), starts[i]);
    }
    // Both ends move back to the start of the character they fall in: 2 to 1, and 5 to 3.
    buffer.SetSel(2, 5);  // inside both characters
    EXPECT_EQ(buffer.SelStart(), 1);
    EXPECT_EQ(buffer.SelEnd(), 3);
    EXPECT_EQ(buffer.WordStart(4), 0) << "no word ends inside a character";
    EXPECT_EQ(buffer.WordEnd(0), 7);

    // Code page 1252 text is a character a byte.
    buffer.SetText("caf\xE9\xA9");
    EXPECT_FALSE(buffer.Utf8());
    EXPECT_EQ(buffer.NextChar(3), 4);
    EXPECT_EQ(buffer.PreviousChar(5), 4);

    // The limit never leaves part of a character.
    struct Cut {
        int limit;
        const char* insert;
        const char* after;
    } cuts[] = {
        {4, "\xE2\x82\xAC", "ab"},                     // three bytes, room for two
        {5, "\xC3\xA9\xE2\x82\xAC", "ab\xC3\xA9"},
        {7, "\xC3\xA9\xE2\x82\xAC", "ab\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Cut& c : cuts) {
        buffer.SetText("ab");
        buffer.SetLimit(c.limit);
        buffer.SetSel(2, 2);
        buffer.ReplaceSelection(c.insert);
        EXPECT_EQ(buffer.Text(), c.after) << c.limit;
    }

    // Wrapping breaks between characters: each is 10 wide, whatever its bytes.
    buffer.SetLimit(0);
    buffer.SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Two characters fit into 25, so the five split into 2, 2 and 1. The first line ends at byte
    // 4, not 2.
    buffer.Layout(true, 25, [](int x, int) { return x + 10; });
    ASSERT_EQ(buffer.Lines().size(), 3u);
    EXPECT_EQ(buffer.Lines()[0].end, 4);
    EXPECT_EQ(buffer.Lines()[1].start, 4);
}

// Holds the parent window the edits are created in. A failed assertion in SetUp keeps the test
// body from running without it.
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
    // LineLength takes a character position, not a line number: 13 lies in "second", 20 on the
    // empty line.
    EXPECT_EQ(edit.LineLength(13), 6);
    EXPECT_EQ(edit.LineLength(20), 0);
    EXPECT_EQ(edit.LineFromChar(23), 3);
    char buffer[16];
    EXPECT_EQ(edit.GetLine(1, buffer, 4), 4) << "no more than asked for";
    // The string is built from the returned count, so nothing depends on a terminating zero in the
    // buffer.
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
    // The rest of the text is dropped, not just hidden: reading it back gives the first line
    // alone.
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
    // The first paste leaves the caret behind its text, so the second one adds to it.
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
    // Selects all of "hello ", so the paste replaces it. The undo then takes back this paste only
    // and not the earlier cut.
    from.SetSel(0, -1);
    from.Paste();
    from.GetWindowText(text);
    EXPECT_EQ(text, "world");
    ASSERT_TRUE(from.CanUndo());
    EXPECT_TRUE(from.Undo());
    from.GetWindowText(text);
    EXPECT_EQ(text, "hello ") << "the paste is undone";
}

TEST_F(EditWindowTest, TypedCharactersGoInAsUtf8AndTheKeysTakeThemWhole)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 300, 24}, &m_parent, 1));
    auto text = [&] {
        CString t;
        edit.GetWindowText(t);
        return t.str();
    };
    // Below 0x100 a code page 1252 character, above a Unicode code point.
    for (UINT ch : {UINT('c'), UINT(0xE9), UINT(0x80), UINT(0x416), UINT(0x1F600)})
        edit.SendMessage(WM_CHAR, ch, 1);
    EXPECT_EQ(text(), "c\xC3\xA9\xE2\x82\xAC\xD0\x96\xF0\x9F\x98\x80");

    int start = 0, end = 0;
    edit.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    edit.GetSel(start, end);
    // The last character has four bytes, so one step left from 12 is 8.
    EXPECT_EQ(start, 8) << "before the last character, not inside it";
    edit.SendMessage(WM_CHAR, 8, 1);  // Backspace takes the Cyrillic letter
    EXPECT_EQ(text(), "c\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    edit.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    edit.SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    // Home and one step right put the caret at 1, so Delete takes the two bytes of the e acute.
    edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(text(), "c\xE2\x82\xAC\xF0\x9F\x98\x80");

    // The limit counts bytes and refuses a character that does not fit whole.
    edit.SetLimitText(10);
    // Drops any selection, so that the characters typed next are added and replace nothing.
    edit.SetSel(-1, 0);
    edit.SendMessage(WM_KEYDOWN, VK_END, 1);
    edit.SendMessage(WM_CHAR, 0x20AC, 1);
    EXPECT_EQ(text(), "c\xE2\x82\xAC\xF0\x9F\x98\x80");
    edit.SendMessage(WM_CHAR, 0xE9, 1);
    EXPECT_EQ(text(), "c\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9");

    // A character takes the room of its glyph, whatever its bytes.
    HFONT font = reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT));
    CClientDC dc(nullptr);
    dc.SelectObject(reinterpret_cast<HGDIOBJ>(font ? font : Look::GuiFont()));
    // The euro takes the bytes from 1 up to 4, so the distance between these two positions is the
    // width of one glyph.
    EXPECT_EQ(edit.PosFromChar(4).x - edit.PosFromChar(1).x, dc.GetTextExtent("\xE2\x82\xAC", 3).cx);
}

TEST_F(EditWindowTest, ASingleLineEditScrollsToKeepTheCaretInSight)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 80, 24}, &m_parent, 1));
    for (int i = 0; i < 60; ++i)
        edit.SendMessage(WM_CHAR, 'w', 1);
    // Position 60 is the one behind the last of the 60 characters, where the caret stands after
    // typing.
    const CPoint caret = edit.PosFromChar(60);
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, 80) << "the end of the text is in sight";
    EXPECT_LT(edit.PosFromChar(0).x, 0) << "the start has scrolled away to the left";
    edit.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    EXPECT_GE(edit.PosFromChar(0).x, 0);
}

TEST_F(EditWindowTest, UndoMessagesFollowTheLastStepAndSettingTheTextForgetsIt)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, RECT{0, 0, 300, 24}, &m_parent, 1));
    edit.SetWindowText("nick");
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(4, 4);
    edit.ReplaceSel("name", TRUE);
    EXPECT_TRUE(edit.CanUndo());
    // Clears the mark left by the replacement, so that the later check can only see a change made
    // by the undo.
    edit.SetModify(FALSE);
    EXPECT_TRUE(edit.Undo());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "nick");
    EXPECT_TRUE(edit.GetModify()) << "an undo is a change";
    edit.ReplaceSel("!", FALSE);
    EXPECT_FALSE(edit.CanUndo()) << "a replacement that cannot be undone forgets the step";
    edit.ReplaceSel("?", TRUE);
    // The "?" could have been undone until this call, so the failing Undo shows that the step was
    // forgotten.
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.Undo());
    edit.ReplaceSel("#", TRUE);
    edit.SetWindowText("fresh");
    EXPECT_FALSE(edit.CanUndo());
    // Gives the edit a step to undo before it becomes read-only; otherwise Undo would fail for
    // lack of one. The final "#fresh" also shows that setting the text had put the caret at the
    // start.
    edit.ReplaceSel("#", TRUE);
    edit.SetReadOnly();
    EXPECT_FALSE(edit.Undo()) << "read-only text stays as it is";
    edit.GetWindowText(text);
    EXPECT_EQ(text, "#fresh");
}

// The right button's menu on an edit: the items greyed while they would do nothing, and each
// command doing its work. Clicks and keys come through the display.
class EditMenuTest : public EditWindowTest {
protected:
    // The clicks and keys need an active display, so without one the test ends here and not on a
    // null pointer in its body.
    void SetUp() override
    {
        EditWindowTest::SetUp();
        ASSERT_NE(HeadlessDisplay::Active(), nullptr);
    }
    // Right-clicks the edit, checks which items are greyed and chooses one.
    void RightClick(CEdit& edit, const char* choose, const std::vector<CString>& greyed)
    {
        HeadlessDialogs dialogs;
        // The choice has to be arranged before the click, because the menu opens and is answered
        // while the click's messages are being handled.
        dialogs.ExpectMenuItem(choose);
        RECT r{};
        edit.GetWindowRect(&r);
        HeadlessDisplay::Active()->Click(POINT{r.left + 5, r.top + 5}, 1);
        PumpPending();
        ASSERT_EQ(dialogs.Menus().size(), 1u);
        std::vector<CString> items, grey;
        for (const MenuItemRecord& item : dialogs.Menus()[0].items) {
            if (item.flags & MF_SEPARATOR)
                continue;
            // The & only marks the shortcut letter, so it is removed before the texts are
            // compared.
            CString plain = item.text;
            plain.Replace("&", "");
            items.push_back(plain);
            if (item.flags & MF_GRAYED)
                grey.push_back(plain);
        }
        EXPECT_EQ(items, (std::vector<CString>{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
        // Vectors compare in order, so the greyed list of a case has to follow the order of the
        // menu.
        EXPECT_EQ(grey, greyed);
        // Handles messages still waiting after the choice, before the caller reads the text and
        // the clipboard.
        PumpPending();
    }
};

TEST_F(EditMenuTest, EachItemIsGreyedWhileItWouldDoNothingAndDoesItsWork)
{
    struct Case {
        const char* what;
        // Added to the visible, bordered window style; 0 makes a plain single-line edit.
        DWORD style;
        int selStart, selEnd;
        const char* typed;        // typed through the display first
        const char* clipboard;    // null: empty
        std::vector<CString> greyed;
        const char* choose;
        const char* textAfter;
        // Null means that no text may be on the clipboard afterwards.
        const char* clipboardAfter;
    };
    // What is greyed follows from selection, clipboard, undo state and style together. Typing "!!"
    // gives "hello world!!" and is the only case with something to undo. With an empty clipboard
    // Paste is grey, and Select All is grey once 0 to 11 is selected. A password greys Cut and
    // Copy but still allows Delete, which leaves " world".
    const Case cases[] = {
        {"Cut takes the selection to the clipboard", 0, 6, 11, nullptr, "x", {"Undo"}, "Cut", "hello ", "world"},
        {"Copy leaves the text", 0, 0, 5, nullptr, nullptr, {"Undo", "Paste"}, "Copy", "hello world", "hello"},
        {"Paste replaces the selection", 0, 0, 5, nullptr, "howdy", {"Undo"}, "Paste", "howdy world", "howdy"},
        {"Delete removes the selection only", 0, 5, 11, nullptr, "x", {"Undo"}, "Delete", "hello", "x"},
        {"without a selection only Paste and Select All", 0, 3, 3, nullptr, "x", {"Undo", "Cut", "Copy", "Delete"}, "Select All", "hello world", "x"},
        {"everything selected greys Select All", 0, 0, 11, nullptr, nullptr, {"Undo", "Paste", "Select All"}, "Copy", "hello world", "hello world"},
        {"Undo takes back the typing", 0, 11, 11, "!!", nullptr, {"Cut", "Copy", "Paste", "Delete"}, "Undo", "hello world", nullptr},
        {"read-only text can only be copied and selected", ES_READONLY, 0, 5, nullptr, "x", {"Undo", "Cut", "Paste", "Delete"}, "Copy", "hello world", "hello"},
        {"a password cannot be copied out", ES_PASSWORD, 0, 5, nullptr, "x", {"Undo", "Cut", "Copy"}, "Delete", " world", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets up its own clipboard, as the one before may have left text there that
        // would enable Paste.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            if (c.clipboard) {
                // One byte more than the length, because CF_TEXT needs its terminating zero. Once
                // SetClipboardData has succeeded the block belongs to the system, so it is not
                // freed here.
                HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(c.clipboard) + 1);
                std::memcpy(GlobalLock(block), c.clipboard, std::strlen(c.clipboard) + 1);
                GlobalUnlock(block);
                SetClipboardData(CF_TEXT, block);
            }
            CloseClipboard();
        }
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | c.style, RECT{10, 10, 300, 34}, &m_parent, 1));
        edit.SetWindowText("hello world");
        // Typed keys go to the window with the focus. The selection is set after the text, since
        // new text would reset it.
        edit.SetFocus();
        edit.SetSel(c.selStart, c.selEnd);
        if (c.typed) {
            HeadlessDisplay::Active()->Type(c.typed);
            PumpPending();
        }
        RightClick(edit, c.choose, c.greyed);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, c.textAfter);
        std::string clipboard;
        if (OpenClipboard(nullptr)) {
            // The block belongs to the clipboard, so its text is copied before the clipboard is
            // closed.
            if (HGLOBAL block = GetClipboardData(CF_TEXT))
                clipboard = static_cast<const char*>(GlobalLock(block));
            CloseClipboard();
        }
        EXPECT_EQ(clipboard, c.clipboardAfter ? c.clipboardAfter : "");
        // Select All changes neither the text nor the clipboard, so its effect shows only in the
        // selection.
        if (std::string(c.choose) == "Select All") {
            int start = -1, end = -1;
            edit.GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 11);
        }
        // The next case creates its edit at the same place with the same id, so this one has to go
        // first or it could take the click.
        edit.DestroyWindow();
    }
}

}  // namespace
