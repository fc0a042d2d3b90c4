// Window scroll bars: range, page and position kept consistent, the bar shown only when there
// is something to scroll, and the messages that working it with the mouse sends.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

// The active display is looked up on each call, so a test drives the one in force at that moment.
HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

// One row gives the range, page and position to set, then what must be read back. The page is
// capped at max - min + 1 and the position at max - page + 1, or at max when the page is 0: range
// 0 to 99 with page 10 turns 95 into 90.
struct ScrollCase {
    const char* name;
    int min, max, page, pos;
    int wantPage, wantPos;
    bool shown;
};

class ScrollInfoTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollInfoTest, PageAndPositionStayInsideTheRange)
{
    const ScrollCase& c = GetParam();
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, UINT(c.page), c.pos, 0};
    // The return value is the position after clamping, not the one asked for.
    EXPECT_EQ(SetScrollInfo(w.m_hWnd, SB_VERT, &info, TRUE), c.wantPos);
    SCROLLINFO back{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(w.GetScrollInfo(SB_VERT, &back, SIF_ALL));
    EXPECT_EQ(back.nMin, c.min);
    EXPECT_EQ(back.nMax, c.max);
    EXPECT_EQ(int(back.nPage), c.wantPage);
    EXPECT_EQ(back.nPos, c.wantPos);
    // With no drag under way, the track position equals the settled position.
    EXPECT_EQ(back.nTrackPos, c.wantPos);
    EXPECT_EQ((w.GetStyle() & WS_VSCROLL) != 0, c.shown);
    w.DestroyWindow();
}

// The last argument makes each row's name part of its test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollInfoTest,
                         ::testing::Values(ScrollCase{"Plain", 0, 99, 10, 40, 10, 40, true},
                                           ScrollCase{"PastTheLastPage", 0, 99, 10, 95, 10, 90, true},
                                           ScrollCase{"BeforeTheStart", 0, 99, 10, -5, 10, 0, true},
                                           ScrollCase{"PageLargerThanRange", 0, 99, 200, 50, 100, 0, false},
                                           ScrollCase{"NoPage", 10, 20, 0, 25, 0, 20, true},
                                           ScrollCase{"EmptyRange", 5, 5, 0, 7, 0, 5, false},
                                           ScrollCase{"NegativeRange", -50, 50, 10, -60, 10, -50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollBarTest, TheBarComesAndGoesWithTheRangeAndTheClientAreaFollows)
{
    MessageLog log({WM_SIZE});
    RecordingWnd w(log, "w");
    ASSERT_TRUE(w.CreateTop(RECT{0, 0, 200, 100}, WS_POPUP));
    // Drops any size message from creation, so the single one expected below comes from the bar
    // appearing.
    log.Clear();
    w.SetScrollRange(SB_VERT, 0, 99);
    RECT client;
    w.GetClientRect(&client);
    // The bar takes 16 of the 200 pixels of width.
    EXPECT_EQ(client.right, 184);
    ASSERT_EQ(log.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(LOWORD(log.Of(WM_SIZE)[0].lParam), 184);

    w.SetScrollRange(SB_VERT, 0, 0);
    w.GetClientRect(&client);
    EXPECT_EQ(client.right, 200);

    // Page 10 covers all six values of 0 to 5, which would hide the bar; SIF_DISABLENOSCROLL keeps
    // it in place.
    SCROLLINFO keep{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 5, 10, 0, 0};
    w.SetScrollInfo(SB_VERT, &keep);
    EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);
    // SetScrollPos returns the previous position, so it is the next call's 0 that shows the 3 was
    // not kept.
    EXPECT_EQ(w.SetScrollPos(SB_VERT, 3), 0);
    EXPECT_EQ(w.SetScrollPos(SB_VERT, 4), 0);  // nothing to scroll: the position stays at the start
    w.DestroyWindow();
}

// A window at the screen's corner with a vertical bar over 0 .. 99, ten lines a page, that
// follows the bar the way text panes do.
class ScrollMouseTest : public ::testing::Test {
protected:
    // Declared before the window, whose constructor takes it: members are built in declaration
    // order.
    MessageLog log{{WM_VSCROLL, WM_HSCROLL}};
    RecordingWnd w{log, "w"};
    std::vector<int> trackPositions;

    void SetUp() override
    {
        PumpPending();
        ASSERT_TRUE(w.CreateTop(RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE));
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        w.SetScrollInfo(SB_VERT, &info);
        w.handler = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
                // The track position is read while the message is being handled, as the drag is
                // still going on.
                SCROLLINFO track{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
                GetScrollInfo(w.m_hWnd, SB_VERT, &track);
                trackPositions.push_back(track.nTrackPos);
            }
            // Releasing the thumb only reports where it was dropped; the window must set that
            // position itself. Line and page codes are not acted on, so those clicks leave the
            // thumb where it was.
            if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION)
                w.SetScrollPos(SB_VERT, HIWORD(wParam));
            return false;
        };
        // Messages caused by the setup are delivered first and then cleared, so each test sees
        // only its own.
        PumpPending();
        log.Clear();
    }

    void TearDown() override
    {
        w.DestroyWindow();
        PumpPending();
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const auto& e : log.Of(WM_VSCROLL))
            codes.push_back(LOWORD(e.wParam));
        return codes;
    }
};

TEST_F(ScrollMouseTest, ArrowsAndTrackScrollByLinesAndPages)
{
    struct Press {
        POINT at;
        UINT code;
    };
    // The arrows are 16 pixels long; at position 0 the thumb takes the top of the track.
    const Press presses[] = {{{190, 5}, SB_LINEUP}, {{190, 95}, SB_LINEDOWN}, {{190, 60}, SB_PAGEDOWN}};
    for (const Press& p : presses) {
        log.Clear();
        Screen().Click(p.at);
        PumpPending();
        EXPECT_EQ(Codes(), (std::vector<UINT>{p.code, SB_ENDSCROLL})) << p.at.y;
        // Far enough in time that the next press is not a double click.
        Screen().Click(POINT{50, 50});
        PumpPending();
    }
    // At position 50 of 90 the thumb starts about 33 pixels down its 60 of travel, near y = 49, so
    // a click at y = 20 lands on the track above it.
    w.SetScrollPos(SB_VERT, 50);
    log.Clear();
    Screen().Click(POINT{190, 20});
    PumpPending();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEUP, SB_ENDSCROLL}));
}

TEST_F(ScrollMouseTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    Screen().MouseDown(POINT{190, 20});
    Screen().MouseMove(POINT{190, 36});
    Screen().MouseMove(POINT{195, 52});
    Screen().MouseUp(POINT{195, 52});
    PumpPending();
    const std::vector<UINT> codes = Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    // The last two codes, checked above, are left out; writing i + 2 on the left avoids an
    // unsigned subtraction.
    for (size_t i = 0; i + 2 < codes.size(); ++i)
        EXPECT_EQ(codes[i], SB_THUMBTRACK);
    // Thumb taken 4 pixels into its 8, moved 32 of the 60 it can travel: 48 of 90.
    EXPECT_EQ(HIWORD(log.Of(WM_VSCROLL)[codes.size() - 2].wParam), 48);
    ASSERT_FALSE(trackPositions.empty());
    EXPECT_EQ(trackPositions.back(), 48);
    // Holds because the fixture's handler stored the dropped position.
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 48);
}

TEST_F(ScrollMouseTest, AHorizontalBarSendsHorizontalMessages)
{
    // The horizontal bar lies along the bottom 16 pixels, so the click at (5, 90) hits its left
    // arrow. Two messages follow: the line step and the end of scrolling.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    w.SetScrollInfo(SB_HORZ, &info);
    Screen().Click(POINT{5, 90});
    PumpPending();
    ASSERT_EQ(log.Of(WM_HSCROLL).size(), 2u);
    EXPECT_EQ(LOWORD(log.Of(WM_HSCROLL)[0].wParam), SB_LINELEFT);
}

}  // namespace
