/*
 * Drives a real output pane through the headless display. Lines go in with AddText, mouse input is
 * aimed at screen points worked out from the font's measures, and the outcome is read from the
 * clipboard, the scroll bar, the history text or a snapshot's pixels. The queue is pumped before
 * clipboard or pixels are read, since painting and mouse input go through it. The point helpers
 * repeat the pane's layout, so a change to its margins or row height has to be made in them too.
 * The hot spot tests put a scheme manager and a sound system in place before the pane's window is
 * created.
 */
#include "windows/OutputWnd.h"

#include "Framework.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "base/Utf8.h"
#include "display/headless/HeadlessDisplay.h"
#include "media/NullAudio.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemeURL.h"
#include "schemes/SoundSystem.h"
#include "support/ClipboardText.h"
#include "support/HeadlessBoxes.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "windows/GlyphFont.h"
#include "windows/RgbImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}


// A pane filling a 400 x 300 popup, drawn with the built-in default scheme:
// text box 8 pixels in from each side, continuation rows 32 further right.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages left over from an earlier test are handled before this one makes its windows.
        PumpPending();
        ASSERT_TRUE(m_top.CreateTop(RECT{0, 0, 400, 300}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(m_pane.Create(RECT{0, 0, 400, 300}, &m_top, 1));
        PumpPending();
        // What creating the windows sent is forgotten, so the log holds just what the test causes.
        m_log.Clear();
    }
    void TearDown() override
    {
        m_pane.DestroyWindow();
        m_top.DestroyWindow();
        PumpPending();
        // The flag is global: a test that ended while it was set would silence the panes of the
        // tests after it.
        g_suppressOutput = 0;
    }

    GlyphFont* Font() const { return m_scheme.GetFont(0); }
    int LineHeight() const { return Font()->GetHeight(); }
    // The screen point in the middle of character `index` of `text`, shown
    // as the first row of a line on row `row` of a pane that is not full.
    POINT At(const std::string& text, int index, int row)
    {
        // The left margin, the width of the characters before the index, then half of the
        // character itself. For index 6 of "first line here" that is 8, plus the width of "first
        // ", plus half an "l".
        const int x = 8 + Font()->GetTextWidth(text.substr(0, index).c_str()) + Font()->GetCharWidth(BYTE(text[index])) / 2;
        // The first row starts one pixel above the margin, at 7, which is why the pixel checks
        // further down start at 7 as well.
        const int y = 8 - 1 + row * LineHeight() + LineHeight() / 2;
        POINT p{x, y};
        m_pane.ClientToScreen(&p);
        return p;
    }
    SCROLLINFO Bar()
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        m_pane.GetScrollInfo(SB_VERT, &info, SIF_ALL);
        return info;
    }
    // The position that shows the last page.
    int Bottom()
    {
        const SCROLLINFO b = Bar();
        // With nMax 110 and a page of 20 rows the last page starts at 91. A history shorter than a
        // page would give a position before the first row, so nMin is the floor.
        return std::max(b.nMin, b.nMax - int(b.nPage) + 1);
    }
    std::string History()
    {
        std::string text(1 << 20, '\0');
        text.resize(m_pane.GetText(text.data(), int(text.size())));
        return text;
    }
    // A screen point on row `row` of a full page, at x.
    POINT OnFullPage(int x, int row)
    {
        // On a full page the rows are aligned to the bottom and the top row may be cut. With rows
        // 16 high, 284 pixels need 18 rows or 288 pixels, so yOffset is -5. The point lies three
        // quarters down its row, to land on the part of the top row that still shows.
        const int textHeight = 300 - 16, lh = LineHeight();
        const int yOffset = textHeight - lh * ((textHeight + lh - 1) / lh) - 1;
        POINT p{x, 8 + yOffset + row * lh + lh * 3 / 4};
        m_pane.ClientToScreen(&p);
        return p;
    }
    void Drag(POINT from, POINT to)
    {
        // The pointer is brought to the starting point before the press, and the queue is pumped
        // after the release, so the clipboard can be read as soon as this returns.
        Screen().MouseMove(from);
        Screen().MouseDown(from);
        Screen().MouseMove(to);
        Screen().MouseUp(to);
        PumpPending();
    }

    CScheme m_scheme;  // the default: metrics as the pane's
    // Declared before m_top, which is constructed with it. Right-button releases are what it is
    // set up to record.
    MessageLog m_log{{WM_RBUTTONUP}};
    RecordingWnd m_top{m_log, "top"};
    COutputWnd m_pane{1};
    HeadlessBoxes m_boxes;
};

TEST_F(PaneTest, SelectingForwardsAndBackwardsCopiesTheSameText)
{
    const std::string first = "first line here", second = "second line";
    m_pane.AddText(CellText(first.c_str()));
    m_pane.AddText(CellText(second.c_str()));
    PumpPending();

    // Both end characters belong to the selection: index 6 is the "l" of "line" and index 3 the
    // "o" of "second", hence "seco".
    Drag(At(first, 6, 0), At(second, 3, 1));
    EXPECT_EQ(Clipboard(), "line here\r\nseco");
    // Emptied, so that the text of the first drag cannot pass for that of the second.
    SetClipboard("");
    Drag(At(second, 3, 1), At(first, 6, 0));
    EXPECT_EQ(Clipboard(), "line here\r\nseco");
    // Past the end of a row the selection ends at its last character.
    POINT beyond = At(first, 2, 0);
    beyond.x += 300;
    Drag(At(first, 2, 0), beyond);
    EXPECT_EQ(Clipboard(), "rst line here");
}

TEST_F(PaneTest, Utf8LinesShowTheirCharactersAndOtherLinesCodePage1252)
{
    // The pane's first row after it got a line.
    auto shown = [&](const char* line) {
        // Cleared first, so that the line lands on the first row whatever was shown before.
        m_pane.Clear();
        m_pane.AddText(CellText(line));
        PumpPending();
        return Screen().Snapshot(m_top.m_hWnd);
    };
    struct Case {
        const char* line;
        const char* characters;  // UTF-8 for what the line must show
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xD0\x96", "caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xD0\x96"},
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},             // code page 1252 shows its characters
        {"\xC3\xA9 na\xEFve", "\xC3\x83\xC2\xA9 na\xC3\xAFve"},  // one byte no UTF-8: all of it code page 1252
    };
    // An empty row gives the background that the expected picture is drawn over, so blended letter
    // edges come out the same.
    const Surface blank = shown("");
    const int height = LineHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Surface pane = shown(c.line);
        // The font draws the characters itself over the pane's own background.
        RgbImage direct(392, height);
        // The copy is 392 wide, the pane's 400 less the left margin, and its pixel (0, 0) is the
        // pane's (8, 7).
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 392; ++x)
                direct.Fill(x, y, 1, 1, blank.GetPixel(8 + x, 7 + y));
        // The expected characters are UTF-8 in all the cases, also where the line itself was code
        // page 1252.
        Font()->DrawText(direct, 0, 0, c.characters, int(std::strlen(c.characters)), m_scheme.GetColourMap().GetColour(1),
                         COLORREF(-1), TRUE);
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 392; ++x)
                differ += direct.GetPixel(x, y) != pane.GetPixel(8 + x, 7 + y);
        EXPECT_EQ(differ, 0);
        // Two empty pictures would be equal too, so some ink in the text colour is asked for.
        EXPECT_GT(CountPixels(pane, m_scheme.GetColourMap().GetColour(1), RECT{8, 7, 400, 7 + height}), 10);
    }
}

TEST_F(PaneTest, SelectingPartOfAUtf8CharacterCopiesAllOfIt)
{
    // By bytes: "x" is 0, the two-byte character 1 and 2, "y" 3, the three-byte one 4 to 6, and
    // "z" 7.
    const std::string line = "x\xC3\xA9y\xE2\x82\xAC" "z and more";
    m_pane.AddText(CellText(line.c_str()));
    PumpPending();
    // The middle of the character whose first byte is at index.
    auto middle = [&](int index) {
        // Half the width of the whole decoded character, since the width of its first byte alone
        // would say nothing about where its middle is.
        const int x = 8 + Font()->GetTextWidth(line.substr(0, std::size_t(index)).c_str()) +
                      Font()->GetCodePointWidth(DecodeUtf8(std::string_view(line).substr(std::size_t(index))).codePoint) / 2;
        POINT p{x, 8 - 1 + LineHeight() / 2};
        m_pane.ClientToScreen(&p);
        return p;
    };
    // From byte 1 to byte 4, yet six bytes are copied: 2 + 1 + 3. The last character comes whole
    // although the drag ends at its middle.
    Drag(middle(1), middle(4));
    EXPECT_EQ(Clipboard(), "\xC3\xA9y\xE2\x82\xAC");
    SetClipboard("");
    Drag(middle(4), middle(1));
    EXPECT_EQ(Clipboard(), "\xC3\xA9y\xE2\x82\xAC");
    // Past the end of the row: up to the last character, whole.
    m_pane.AddText(CellText("ab\xE2\x82\xAC"));
    PumpPending();
    // Taken from the first line and moved down a row. Half an "x" in from the margin falls on the
    // "a" of the second line.
    POINT start = middle(0), beyond = middle(0);
    start.y += LineHeight();
    beyond.y += LineHeight();
    beyond.x += 300;
    Drag(start, beyond);
    EXPECT_EQ(Clipboard(), "ab\xE2\x82\xAC");
}

TEST_F(PaneTest, ASelectionStaysShownUntilTheNextPressInThePane)
{
    const std::string first = "first line here", second = "second line";
    m_pane.AddText(CellText(first.c_str()));
    m_pane.AddText(CellText(second.c_str()));
    PumpPending();
    const RECT rows{0, 0, 400, 8 + 2 * LineHeight()};
    auto dark = [&] { return CountPixels(Screen().Snapshot(m_top.m_hWnd), RGB(0, 0, 0), rows); };
    // The black of the letters alone, which the count has to return to once the selection is gone.
    const int text = dark();

    Drag(At(first, 0, 0), At(second, 5, 1));
    EXPECT_TRUE(m_pane.HasSelection());
    // Twenty line heights of extra black are twenty full pixel columns, more than stray letter
    // edges could add.
    EXPECT_GT(dark(), text + 20 * LineHeight()) << "the selected cells show on black";
    // Well under the two rows of text, so the click starts no new selection and hits no character.
    POINT below{200, 250};
    m_pane.ClientToScreen(&below);
    Screen().Click(below);
    PumpPending();
    EXPECT_FALSE(m_pane.HasSelection());
    EXPECT_EQ(dark(), text);
}

TEST_F(PaneTest, HistoryDroppedToMakeRoomTakesTheSelectionWithIt)
{
    const std::string line = "the oldest line";
    m_pane.AddText(CellText(line.c_str()));
    PumpPending();
    Drag(At(line, 0, 0), At(line, 9, 0));
    ASSERT_EQ(Clipboard(), "the oldest");
    // Enough lines to fill the history, so that the oldest, which holds the selection, is dropped.
    for (int i = 0; i < 6554; ++i)
        m_pane.AddText(CellText("123456789"));
    EXPECT_FALSE(m_pane.HasSelection());
    // A copy without a selection has to leave the clipboard as it is, not empty it.
    SetClipboard("kept");
    m_pane.CopySelection();
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(PaneTest, ALinkOpensAtReleaseAndADragFromItSelectsNothing)
{
    const std::string line = "see http://kestrin.example/a now", www = "www.kestrin.example";
    m_pane.AddText(CellText(line.c_str()));
    m_pane.AddText(CellText(www.c_str()));
    PumpPending();
    Screen().ResetRecords();

    Screen().MouseMove(At(line, 10, 0));
    Screen().MouseDown(At(line, 10, 0));
    PumpPending();
    // The press alone opens nothing, because it may still turn into a drag.
    EXPECT_TRUE(Screen().OpenedDocuments().empty());
    Screen().MouseUp(At(line, 10, 0));
    PumpPending();
    EXPECT_EQ(Screen().OpenedDocuments(), (std::vector<CString>{"http://kestrin.example/a"}));

    Screen().Click(At(www, 4, 1));
    PumpPending();
    EXPECT_EQ(Screen().OpenedDocuments().back(), "http://www.kestrin.example");

    SetClipboard("before");
    Screen().ResetRecords();
    // Begins on the link and ends on the "e" of "see", off it: neither a copy nor an opened page
    // comes of it.
    Drag(At(line, 10, 0), At(line, 1, 0));
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_TRUE(Screen().OpenedDocuments().empty());
}

TEST_F(PaneTest, ALinkTheBrowserCannotOpenIsReported)
{
    const std::string line = "see http://kestrin.example/a now";
    m_pane.AddText(CellText(line.c_str()));
    PumpPending();
    // Queued before the click, since the message box opens while the click is being handled.
    m_boxes.ExpectBox(IDOK);
    Screen().SetOpenerResult(3);  // no browser
    Screen().Click(At(line, 10, 0));
    PumpPending();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "URL Error");
    EXPECT_EQ(m_boxes.Shown()[0].text, "There was a problem executing the given URL.\n\nCheck your web browser is set up "
                                       "correctly; you should be able to type a URL into the Run box (from the Windows "
                                       "Start menu) and have it load.");
    // The failed attempt is on record as well, so the address did reach the opener before the box
    // came up.
    EXPECT_EQ(Screen().OpenedDocuments(), (std::vector<CString>{"http://kestrin.example/a"}));
}

// Panes of one scheme share what they draw through: each still shows only its own text, a pane
// of the same size as another and one smaller than the largest alike.
TEST_F(PaneTest, PanesShowTheirOwnTextWhateverOtherPanesPaintedBefore)
{
    const auto picture = [](CWnd& top) { return Screen().Snapshot(top.m_hWnd); };
    // Sizes are compared first, as memcmp reads the same number of bytes from both pictures.
    const auto samePixels = [](const Surface& a, const Surface& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::memcmp(a.Data(), b.Data(), a.Stride() * std::size_t(a.Height())) == 0;
    };
    m_pane.AddText(CellText("the first pane's own line"));
    PumpPending();
    const Surface first = picture(m_top);
    // The first picture must hold some ink, or the comparisons below would be between blank panes.
    ASSERT_NE(InkBounds(first, RGB(255, 255, 255)).right, 0);

    MessageLog log{{WM_NULL}};
    // The top window is declared before the pane, so the pane is destroyed first.
    struct Other {
        explicit Other(MessageLog& log) : top(log, "other") {}
        RecordingWnd top;
        COutputWnd pane{1};
    };
    // The rectangles overlap neither each other nor the first popup, which takes up 0 to 400 by 0
    // to 300, so no window covers another.
    const struct {
        RECT rect;
        const char* text;
    } cases[] = {
        {RECT{500, 0, 900, 300}, "another pane, another line"},  // the same size
        {RECT{0, 400, 150, 460}, "a small pane"},                 // smaller than the first
        {RECT{400, 320, 1000, 720}, "a larger pane"},              // larger than all before
    };
    std::vector<std::unique_ptr<Other>> others;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto other = std::make_unique<Other>(log);
        ASSERT_TRUE(other->top.CreateTop(c.rect, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(other->pane.Create(RECT{0, 0, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top}, &other->top, 1));
        other->pane.AddText(CellText(c.text));
        PumpPending();
        const Surface shown = picture(other->top);
        // For the small and the large pane the size alone makes the pictures differ; in the case
        // of equal size it is the text that counts.
        EXPECT_FALSE(samePixels(shown, first));
        // The pane painted whole again, after the others, shows what it showed.
        m_pane.Invalidate(FALSE);
        PumpPending();
        EXPECT_TRUE(samePixels(picture(m_top), first));
        other->pane.Invalidate(FALSE);
        PumpPending();
        EXPECT_TRUE(samePixels(picture(other->top), shown));
        // Kept open, so that the later panes paint while the earlier ones still exist.
        others.push_back(std::move(other));
    }
    for (auto& other : others) {
        other->pane.DestroyWindow();
        other->top.DestroyWindow();
    }
    PumpPending();
}

TEST_F(PaneTest, TheViewFollowsNewLinesOnlyWhileAtTheBottom)
{
    for (int i = 0; i < 100; ++i)
        m_pane.AddText(CellText(("line " + std::to_string(i)).c_str()));
    EXPECT_EQ(Bar().nPos, Bottom());

    m_pane.PageUp();
    const int back = Bar().nPos;
    EXPECT_LT(back, Bottom());
    for (int i = 0; i < 10; ++i)
        m_pane.AddText(CellText("more"));
    // The ten new lines went in below, and the view stays where the user had scrolled to.
    EXPECT_EQ(Bar().nPos, back);

    m_pane.ScrollToBottom();
    m_pane.AddText(CellText("newest"));
    EXPECT_EQ(Bar().nPos, Bottom());
    // 100 + 10 + 1 lines of one row each are rows 0 to 110.
    EXPECT_EQ(Bar().nMax, 110);
}

TEST_F(PaneTest, AHistoryShorterThanAPageKeepsFollowingAfterScrolling)
{
    m_pane.AddText(CellText("one"));
    m_pane.AddText(CellText("two"));
    // With two lines there is nothing to scroll. Neither message may leave the pane thinking that
    // the user has scrolled back, or it would stop following.
    m_pane.SendMessage(WM_VSCROLL, SB_LINEUP);
    m_pane.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    for (int i = 0; i < 100; ++i)
        m_pane.AddText(CellText("later"));
    EXPECT_EQ(Bar().nPos, Bottom());
}

TEST_F(PaneTest, AFullHistoryDropsATwentiethAndRaisesTheScrollMinimum)
{
    for (int i = 0; i < 6554; ++i)
        m_pane.AddText(CellText("123456789"));
    const SCROLLINFO bar = Bar();
    // A twentieth of 6554 rows is 327.7, and 327 are dropped. Rows keep their numbers, so the
    // first one left is 327 and the last stays 6553.
    EXPECT_EQ(bar.nMin, 327);
    EXPECT_EQ(bar.nMax, 6553);
    m_pane.ScrollToTop();
    EXPECT_EQ(Bar().nPos, 327);
    // Already at the oldest row, so a line up must not go to the dropped ones.
    m_pane.SendMessage(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(Bar().nPos, 327);
}

TEST_F(PaneTest, SuppressedOutputLeavesThePaneUnchanged)
{
    m_pane.AddText(CellText("kept"));
    g_suppressOutput = 1;
    m_pane.AddText(CellText("dropped"));
    g_suppressOutput = 0;
    EXPECT_EQ(History(), "kept\r\n");
    // One row is row 0; a second line would have made this 1.
    EXPECT_EQ(Bar().nMax, 0);
}

TEST_F(PaneTest, GeneralOutputGoesToTheCurrentPaneUntilItCloses)
{
    WriteToCurrentOutput("\x03" "04before any pane");
    g_state.currentOutput = &m_pane;
    // The colour and bold codes do not show in the history, which reads "one two".
    WriteToCurrentOutput("\x03" "04one \x02" "two");
    EXPECT_EQ(History(), "one two\r\n");

    auto other = std::make_unique<COutputWnd>(1);
    ASSERT_TRUE(other->Create(RECT{0, 0, 400, 300}, &m_top, 2));
    g_state.currentOutput = other.get();
    // The pane is destroyed while it is still the current output. The global pointer has to be
    // cleared with it, or the next write would go to a deleted object.
    other.reset();
    PumpPending();
    EXPECT_EQ(g_state.currentOutput, nullptr);
    WriteToCurrentOutput("after");  // dropped, nothing to write to
    EXPECT_EQ(History(), "one two\r\n");
}

TEST_F(PaneTest, ResizingWrapsTheHistoryAgain)
{
    const std::string words = "the quick brown fox jumps over the lazy dog and keeps running far away";
    for (int i = 0; i < 3; ++i)
        m_pane.AddText(CellText(words.c_str()));
    PumpPending();
    const int wide = Bar().nMax;
    m_pane.MoveWindow(0, 0, 150, 300);
    PumpPending();
    EXPECT_GT(Bar().nMax, wide);
    m_pane.MoveWindow(0, 0, 400, 300);
    PumpPending();
    // Wrapping starts again from the whole lines, so going back to the old width gives the old
    // number of rows exactly.
    EXPECT_EQ(Bar().nMax, wide);
    EXPECT_EQ(History(), words + "\r\n" + words + "\r\n" + words + "\r\n");
}

TEST_F(PaneTest, NarrowingAndWideningAFullHistoryKeepsEveryLine)
{
    // Adds lines until the scroll minimum leaves 0, which is when the first ones have been dropped
    // and the history is full.
    for (int i = 0; Bar().nMin == 0; ++i)
        m_pane.AddText(CellText(("L" + std::to_string(i) + " the quick brown fox jumps over the lazy dog, " +
                                 std::string(40, char('a' + i % 26)) + " end").c_str()));
    PumpPending();
    const std::string before = History();
    const SCROLLINFO wide = Bar();

    m_pane.MoveWindow(0, 0, 60, 300);
    PumpPending();
    // At 60 pixels the same history needs more than 16384 rows, and the way back to the full width
    // starts from a layout that tall.
    EXPECT_GT(Bar().nMax - Bar().nMin, 16384);
    m_pane.MoveWindow(0, 0, 400, 300);
    PumpPending();
    // Narrow rows must not push lines out: text, row numbers and the place at the bottom are all
    // as before.
    EXPECT_EQ(History(), before);
    EXPECT_EQ(Bar().nMin, wide.nMin);
    EXPECT_EQ(Bar().nMax, wide.nMax);
    EXPECT_EQ(Bar().nPos, Bottom());

    // The oldest line is still at the top, and selecting it copies it whole.
    m_pane.ScrollToTop();
    PumpPending();
    // x 9 is just inside the text's left edge at 8. Six rows down is past the end of the oldest
    // line, so the copy holds that line and some of what follows.
    Drag(OnFullPage(9, 0), OnFullPage(9, 6));
    // The line with its CRLF, hence the 2 added to the position.
    const std::string oldest = before.substr(0, before.find("\r\n") + 2);
    EXPECT_EQ(Clipboard().substr(0, oldest.size()), oldest);
}

TEST_F(PaneTest, AScrolledBackViewKeepsItsTopLineThroughAResize)
{
    for (int i = 0; i < 100; ++i)
        m_pane.AddText(CellText(("line " + std::to_string(i) + " of the talk between the two of us").c_str()));
    PumpPending();
    // Far enough back that the view is no longer following the newest line.
    for (int i = 0; i < 3; ++i)
        m_pane.PageUp();
    PumpPending();
    // From the right, so that the next press is no double click.
    Drag(OnFullPage(360, 0), OnFullPage(9, 0));
    const std::string top = Clipboard();
    ASSERT_EQ(top.substr(0, 5), "line ");

    // Each line takes two or three rows now; the view starts at the same line.
    m_pane.MoveWindow(0, 0, 120, 300);
    PumpPending();
    // If the second drag copied nothing, the old text would still be there and would match itself.
    SetClipboard("");
    Drag(OnFullPage(9, 0), OnFullPage(110, 0));
    const std::string narrow = Clipboard();
    ASSERT_FALSE(narrow.empty());
    // A narrow row holds less of the line than the wide one did, so the copy is shorter. Being the
    // beginning of the first copy, it shows that the view still starts at the start of that line.
    EXPECT_LT(narrow.size(), top.size());
    EXPECT_EQ(top.substr(0, narrow.size()), narrow);
}

TEST_F(PaneTest, ControlCharactersTakeTheRoomOfTheLettersShown)
{
    // Shown as "A": a row of them wraps like a row of letters.
    m_pane.AddText(CellText(std::string(200, '\x01').c_str()));
    PumpPending();
    // If the bytes took no room, all 200 would fit on one row and nMax would be 0.
    EXPECT_GT(Bar().nMax, 3);
    m_pane.Clear();
    EXPECT_EQ(History(), "");
    // Clearing also starts the row numbers again from 0.
    EXPECT_EQ(Bar().nMax, 0);
}

// Bytes shown as they stand, formatting codes among them, are drawn as their letters on the
// grey between the map's first two colours.
TEST_F(PaneTest, FormattingCodesShownAsTheyStandAreDrawnAsControlCharacters)
{
    const char codes[] = {'\x02', '\x03', '\x08', '\x0f', '\x16', '\x1f'};
    for (const char code : codes) {
        m_pane.Clear();
        m_pane.AddText(CellText::Verbatim(CString(std::string(4, code).c_str()), "\x03" "01"));
        PumpPending();
        const RECT row{8, 7, 200, 7 + LineHeight()};
        // Four cells have to give more than four full pixel columns of the grey, so more than one
        // for each cell on average.
        EXPECT_GT(CountPixels(Screen().Snapshot(m_top.m_hWnd), RGB(127, 127, 127), row), 4 * LineHeight()) << int(code);
    }
}

TEST_F(PaneTest, ColoursComeFromTheSchemesMap)
{
    m_pane.AddText(CellText("\x03" "4,12WWWW\x03 \x16reversed"));
    PumpPending();
    const Surface image = Screen().Snapshot(m_top.m_hWnd);
    const RECT row{8, 7, 200, 7 + LineHeight()};
    // Blue behind the red letters, and black behind the reversed ones.
    EXPECT_GT(CountPixels(image, RGB(0, 0, 252), row), 20);
    // Counted by range and not by one exact colour, since the edges of the letters blend with the
    // blue behind them.
    int red = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            red += GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
        }
    EXPECT_GT(red, 5);
    // Comes to ten full pixel columns of black, far more than the strokes of letters would give.
    EXPECT_GT(CountPixels(image, RGB(0, 0, 0), row), 20 * LineHeight() / 2);
}

// The font each cell style is measured and drawn with.
struct StyleFont {
    const char* source;
    bool bold, underline;
};

// GoogleTest finds this by the parameter's type and prints the text in its messages; without it
// the struct would be shown as raw bytes.
void PrintTo(const StyleFont& c, std::ostream* os)
{
    *os << '"' << c.source << '"';
}

class CellFonts : public ::testing::TestWithParam<StyleFont> {};

TEST_P(CellFonts, MatchTheCellsStyle)
{
    CScheme scheme;
    CellText text(GetParam().source);
    text.MarkLinks(10, 15, "");
    LOGFONT font{};
    // The first cell stands for the text, as its codes come before the first character shown.
    ASSERT_TRUE(scheme.GetFont(CellRing::FontVariant(*text.GetCell(0)))->GetLogFont(&font));
    // A weight of FW_BOLD or more counts as bold, so a heavier face passes too.
    EXPECT_EQ(font.lfWeight >= FW_BOLD, GetParam().bold) << GetParam().source;
    EXPECT_EQ(font.lfUnderline != 0, GetParam().underline) << GetParam().source;
    EXPECT_EQ(font.lfItalic, 0) << GetParam().source;
}

// The bold cases are split literals because "b" is a hex digit and would be taken into the escape;
// "u" and "r" are not. The address holds no underline code but is expected underlined, and
// reversing changes colours, not the font.
INSTANTIATE_TEST_SUITE_P(OutputWnd, CellFonts,
                         ::testing::Values(StyleFont{"plain", false, false}, StyleFont{"\x1funderlined", false, true},
                                           StyleFont{"\x02" "bold", true, false},
                                           StyleFont{"\x02\x1f" "both", true, true},
                                           StyleFont{"http://kestrin.example/", false, true},
                                           StyleFont{"\x16reversed", false, false}));

// Underlined text has a row of ink under the whole word; the letters alone
// leave gaps between them.
TEST_F(PaneTest, UnderlinedTextIsDrawnUnderlined)
{
    const int width = Font()->GetTextWidth("iiiiiiii");
    auto longestInk = [&](int row) {
        const Surface image = Screen().Snapshot(m_top.m_hWnd);
        int longest = 0;
        for (int y = 7 + row * LineHeight(); y < 7 + (row + 1) * LineHeight(); ++y) {
            int run = 0;
            for (int x = 8; x < 8 + width; ++x) {
                // Counts dark pixels side by side and starts again at a light one. On black and
                // white the red part is enough to tell them apart.
                run = GetRValue(image.GetPixel(x, y)) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    m_pane.AddText(CellText("iiiiiiii"));
    m_pane.AddText(CellText("\x1fiiiiiiii"));
    PumpPending();
    // The gaps between the letters break up the ink on the plain row, so no run comes near half
    // the word.
    EXPECT_LT(longestInk(0), width / 2);
    // Two pixels are allowed for the ends of the line.
    EXPECT_GE(longestInk(1), width - 2);
}

TEST_F(PaneTest, ARightClickOutsideANickGoesToTheParent)
{
    const std::string line = "\x08nick\x08 says hi";
    m_pane.AddText(CellText(line.c_str()));
    PumpPending();
    // The point is worked out from the text without the \x08 codes, which take no room on screen.
    // Index 1 is the "i" of "nick", and index 7 below is the "y" of "says".
    Screen().Click(At("nick says hi", 1, 0), 1);
    PumpPending();
    // On a nick the pane keeps the click to itself, and the parent sees nothing.
    EXPECT_TRUE(m_log.Of(WM_RBUTTONUP).empty());
    Screen().Click(At("nick says hi", 7, 0), 1);
    PumpPending();
    ASSERT_EQ(m_log.Of(WM_RBUTTONUP).size(), 1u);
}

// A pane whose scheme has a hot spot in its bottom-right corner, with a
// picture for mouse-over and a web address as its action.
class HotspotTest : public PaneTest {
protected:
    void SetUp() override
    {
        // The cast to a reference throws if the chosen device is not the silent one, so the
        // pointer is valid after this.
        m_audio = &dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
        g_soundSystem = new CSoundSystem;
        g_soundSystem->SetBuiltInEnabled(1);
        g_soundSystem->SetEventBuiltIn(2, 0);  // "Mouse over button": "Click"
        g_soundSystem->SetEventBuiltIn(0, 1);  // "Button down": "Tock"
        g_soundSystem->SetEventBuiltIn(1, 2);  // "Button up": "Quiet swoosh"
        g_schemeManager = new CSchemeManager;
        CScheme& scheme = *g_schemeManager->GetScheme(0);
        auto* picture = new CSchemeImage("glow", &scheme);
        AlphaImage green(1, 1);
        green.GetBits()[0] = 255;
        green.GetBits()[2] = 255;
        picture->SetImage(green);
        // With the line below, puts the picture 60 to 10 pixels in from the right and bottom
        // edges, which in the 400 x 300 pane is (340, 240) to (390, 290).
        picture->GetTopLeft() = CSchemePlacement(-60, 256, 0, -60, 0, 256);
        picture->GetBottomRight() = CSchemePlacement(-10, 256, 0, -10, 0, 256);
        scheme.AddItem(picture);
        auto* url = new CSchemeURL("home", &scheme);
        url->SetAddress("http://kestrin.example/");
        scheme.AddItem(url);
        auto* hotspot = new CSchemeHotspot("button", &scheme);
        hotspot->GetTopLeft() = picture->GetTopLeft();
        hotspot->GetBottomRight() = picture->GetBottomRight();
        scheme.AddItem(hotspot);
        // Picture and address are referred to by the names they were made with, "glow" and "home".
        hotspot->SetImage(1, "glow");
        hotspot->SetAction("home");
        // The button is listed but the picture is not, so the picture shows just as part of the
        // button, while the mouse is over it.
        scheme.GetDrawOrder().Add("button");
        // Creates the pane's window, which therefore comes after the scheme has its button.
        PaneTest::SetUp();
        // Sounds and opened pages from setting up are forgotten, so the tests can compare whole
        // lists.
        m_audio->Clear();
        Screen().ResetRecords();
    }
    void TearDown() override
    {
        // The pane goes first, while the scheme manager and the sound system it uses still exist.
        PaneTest::TearDown();
        delete g_schemeManager;
        g_schemeManager = nullptr;
        delete g_soundSystem;
        g_soundSystem = nullptr;
    }
    POINT Corner(int dx, int dy)
    {
        // Negative offsets lead into the pane: (-30, -30) is the client point (370, 270), in the
        // middle of the button's area.
        RECT client;
        m_pane.GetClientRect(&client);
        POINT p{client.right + dx, client.bottom + dy};
        m_pane.ClientToScreen(&p);
        return p;
    }
    std::vector<std::string> Sounds() const
    {
        std::vector<std::string> names;
        for (const PlayedSound& s : m_audio->Played())
            names.push_back(s.name);
        return names;
    }

    NullAudio* m_audio = nullptr;
};

TEST_F(HotspotTest, OverDownAndUpPlayTheirSoundsAndAClickRunsTheAction)
{
    const POINT inside = Corner(-30, -30);
    Screen().MouseMove(inside);
    PumpPending();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"#5123"}));
    RECT client;
    m_pane.GetClientRect(&client);
    // The picture is a single green pixel stretched over the area, so the middle of it is pure
    // green.
    EXPECT_EQ(Screen().Snapshot(m_top.m_hWnd).GetPixel(client.right - 30, client.bottom - 30), RGB(0, 255, 0));

    Screen().MouseDown(inside);
    Screen().MouseUp(inside);
    PumpPending();
    // In the order over, down, up. The press and the release do not play the mouse-over sound
    // again.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"#5123", "#5125", "#5124"}));
    EXPECT_EQ(Screen().OpenedDocuments(), (std::vector<CString>{"http://kestrin.example/"}));

    // Pressed, then the mouse leaves: no click.
    Screen().MouseDown(inside);
    Screen().MouseMove(Corner(-200, -200));
    Screen().MouseUp(Corner(-200, -200));
    PumpPending();
    // Still the one page from the click before.
    EXPECT_EQ(Screen().OpenedDocuments().size(), 1u);
    // The up sound is played although the press came to nothing.
    EXPECT_EQ(Sounds().back(), "#5124");
    // Back to the white background, because the mouse-over picture goes when the mouse leaves.
    EXPECT_EQ(Screen().Snapshot(m_top.m_hWnd).GetPixel(client.right - 30, client.bottom - 30), RGB(255, 255, 255));
}

}  // namespace
