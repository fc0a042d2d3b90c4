// The channel window's button bar: its regions, the modes it follows through real deliveries of
// the network window (mode changes, the 324 reply, disconnect and connect), the MODE query it
// sends, the pictures it paints for operators and others (stippled on a copy, the rectangles
// meeting), the key and limit fields, and the pointer with its sounds and actions.
#include "windows/ChannelButtons.h"

#include "tests/core/NetworkTestBed.h"

#include "display/headless/HeadlessDisplay.h"
#include "gfx/Surface.h"
#include "irc/imConnect.h"
#include "support/ButtonBarProbe.h"
#include "support/ScriptedServer.h"
#include "support/TreeRequests.h"

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kOver = ButtonSounds::Over;
constexpr const char* kDown = ButtonSounds::Down;
constexpr const char* kUp = ButtonSounds::Up;
constexpr UINT kButtonsId = 0x4003;

// Needs an active headless display, since the pointer is dereferenced as it comes.
HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

// The channel window as the bar sees it: it answers the two questions and records the buttons.
class ChannelWindowStandIn : public CWnd {
public:
    // The bar asks for this value by message. Changing it tells the bar nothing, so a test that
    // wants the new look on the screen must also call Invalidate.
    int operatorHere = 0;
    int logging = 0;
    // The codes of the released buttons in order, such as 'T' for the topic and 'L' for the log.
    std::vector<char> released;

protected:
    // Answers directly as the return value, so the bar has its answer when SendMessage returns;
    // other messages get the normal window handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case CChannelButtons::UM_ChannelIsOperator:
            return operatorHere;
        case CChannelButtons::UM_ChannelIsLogging:
            return logging;
        case CChannelButtons::UM_ChannelButton:
            released.push_back(char(wParam));
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

class ChannelButtonsTest : public NetworkTestBed {
protected:
    ChannelButtonsTest()
    {
        // A popup without a border, 200 by 150 pixels at (100, 100). The bar takes the top left
        // 100 by 79 of it, so bar point (150, 120) is off the bar but still over the parent.
        EXPECT_TRUE(window.CreateEx(0, nullptr, "#kestrin", WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250}, nullptr, 0));
    }
    ~ChannelButtonsTest() override
    {
        // The bar goes before its parent window, so that its own clean-up still finds its window
        // alive.
        bar.reset();
        window.DestroyWindow();
        PumpPending();
    }

    // May be called again within a test: the assignment destroys the former bar before the new one
    // gets its window. The first painting is pumped through and the sounds are cleared, so a test
    // starts with a painted, silent bar.
    CChannelButtons& MakeBar(const char* channel = "#kestrin")
    {
        bar = std::make_unique<CChannelButtons>(channel);
        EXPECT_TRUE(bar->Create(RECT{0, 0, 100, 79}, &window, kButtonsId));
        PumpPending();
        m_sounds.Clear();
        return *bar;
    }
    // Delivers a mode change as op would cause it, then pumps, so that the repaint is done before
    // a pixel is read.
    void Mode(const std::string& change)
    {
        Receive((":op!o@example.org MODE #kestrin " + change).c_str());
        PumpPending();
    }

    // The simulated mouse works in screen coordinates, while the tests think in those of the bar.
    POINT At(int x, int y) const
    {
        POINT p{x, y};
        bar->ClientToScreen(&p);
        return p;
    }
    // Reads the parent's picture without converting the point, which works because the bar sits at
    // the parent's (0, 0).
    COLORREF Shown(int x, int y) const { return Screen().Snapshot(window.m_hWnd).GetPixel(x, y); }
    COLORREF Normal(int x, int y) const { return PictureColour(bar->GetButtonBar().Normal(), x, y); }
    // The pressed picture has three uses: a button held down, a mode that is off, and the log
    // button while logging.
    COLORREF Alternate(int x, int y) const { return PictureColour(bar->GetButtonBar().Pressed(), x, y); }
    COLORREF Hovered(int x, int y) const { return PictureColour(bar->GetButtonBar().Hovered(), x, y); }
    COLORREF IndexZero() const { return StippleColour(bar->GetButtonBar().Normal()); }
    // A pixel of the button at (x, y) where the picture asked for differs from the resting one.
    void ExpectLook(int x, int y, COLORREF expected, const char* what)
    {
        EXPECT_EQ(Shown(x, y), expected) << what << " at " << x << "," << y;
    }

    std::vector<std::string> Sounds() const { return m_sounds.Played(); }
    // Runs the timer and then pumps, since a look changed by the timer reaches the screen with the
    // next painting.
    void Tick(int ms)
    {
        m_timer.Run(ms);
        PumpPending();
    }

    ChannelWindowStandIn window;
    std::unique_ptr<CChannelButtons> bar;
    ButtonSounds m_sounds;
    TickedTimer m_timer;
};

// The code 0 means no button. Points one pixel apart pin the edges: x 34 is still 'T', x 35 is
// nothing. The seam between 'I' and 'L' isn't vertical: (44, 69) belongs to 'L', but (45, 77),
// further to the right, to 'I'.
TEST_F(ChannelButtonsTest, EachPointFindsItsButtonAndTheLargeButtonsOverlapAsTheHitTestOrders)
{
    MakeBar();
    const struct {
        POINT at;
        char code;
    } cases[] = {
        {{2, 2}, 'T'},   {{34, 15}, 'T'},  {{35, 2}, 0},     {{38, 2}, 'i'},   {{42, 15}, 'i'},  {{43, 5}, 0},
        {{44, 5}, 'n'},  {{54, 5}, 'n'},   {{55, 5}, 0},     {{56, 5}, 't'},   {{64, 5}, 0},     {{65, 5}, 'm'},
        {{78, 5}, 0},    {{79, 5}, 'R'},   {{89, 5}, 's'},   {{97, 15}, 's'},  {{98, 5}, 0},     {{5, 16}, 0},
        {{2, 19}, 'k'},  {{48, 32}, 'k'},  {{49, 20}, 0},    {{52, 19}, 'l'},  {{97, 32}, 'l'},  {{98, 20}, 0},
        {{20, 33}, 0},   {{2, 35}, 'I'},   {{39, 69}, 'I'},  {{10, 77}, 'I'},  {{45, 77}, 'I'},  {{42, 68}, 'I'},
        {{43, 67}, 'L'}, {{44, 69}, 'L'},  {{69, 35}, 'L'},  {{51, 77}, 'L'},  {{48, 77}, 0},    {{70, 36}, 0},
        {{71, 36}, 'S'}, {{71, 35}, 0},    {{98, 69}, 'S'},  {{90, 77}, 'S'},  {{91, 77}, 0},    {{9, 77}, 0},
        {{0, 0}, 0},     {{99, 78}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar->HitTest(c.at), c.code) << c.at.x << "," << c.at.y;
}

// A mode that takes a parameter must use it up even if the bar doesn't show that mode, or the next
// one gets the wrong word. In "+ol nick 30" the o takes "nick", which leaves 30 for the limit.
TEST_F(ChannelButtonsTest, ModeChangesSetTheFlagsKeyAndLimitWithEachParameterTakenByItsOwnMode)
{
    // Taking l away needs no parameter, so in "-lk secret" the word belongs to k. A limit that is
    // no number gives 0, one too large stops at INT_MAX, and a leading colon, as in ":42", isn't
    // part of the value.
    const struct {
        std::vector<std::string> changes;
        std::string flags;
        std::string key;
        int limit;
    } cases[] = {
        {{"+kl secret 25"}, "kl", "secret", 25},
        {{"+kl secret 25", "-k+l secret 10"}, "l", "", 10},
        {{"+ol nick 30"}, "l", "", 30},
        {{"+o-v+k nick other secret"}, "k", "secret", 0},
        {{"+e-b+I+l *!*@a *!*@b *!*@c 12"}, "l", "", 12},
        {{"+qahk founder admin half secret"}, "k", "secret", 0},
        {{"+kl secret 25", "-lk secret"}, "", "", 25},
        {{"+l abc"}, "l", "", 0},
        {{"+l 99999999999"}, "l", "", INT_MAX},
        {{"+k"}, "k", "", 0},
        {{"+l :42"}, "l", "", 42},
        {{"+inmRstp", "-mRz+Q"}, "intsp", "", 0},
        {{"-i+zxy"}, "", "", 0},
    };
    for (const auto& c : cases) {
        // A new bar for each row, so that no flag, key or limit is carried over from the one
        // before.
        MakeBar();
        for (const std::string& change : c.changes) Mode(change);
        // The flags come in the helper's fixed order and not as they arrived: "+inmRstp" followed
        // by "-mRz+Q" reads "intsp".
        EXPECT_EQ(ModesHeld(*bar), c.flags) << c.changes.back();
        EXPECT_EQ(bar->GetKey(), c.key.c_str()) << c.changes.back();
        // With l off, the limit is compared just where the row expects a number: after "-lk
        // secret" the old 25 is still held although the mode is gone.
        if (bar->IsModeOn('l') || c.limit) EXPECT_EQ(bar->GetLimit(), c.limit) << c.changes.back();
    }
}

TEST_F(ChannelButtonsTest, OnlyItsOwnChannelsModesAndModeListReachIt)
{
    MakeBar();
    Receive(":op!o@example.org MODE #other +ntk secret");
    Receive(":irc.kestrin.test 324 kestrin #other +ml 5");
    // Here the target is the user's nick, so this is a user mode and must not light the channel's
    // 'i'.
    Receive(":op!o@example.org MODE kestrin +i");
    EXPECT_EQ(ModesHeld(*bar), "");
    // The channel matches whatever its case, and the parameters follow the letters: k takes
    // "secret", l takes 25.
    Receive(":irc.kestrin.test 324 kestrin #KESTRIN +ntkl secret 25");
    EXPECT_EQ(ModesHeld(*bar), "ntkl");
    EXPECT_EQ(bar->GetKey(), "secret");
    EXPECT_EQ(bar->GetLimit(), 25);
}

// Follows the bar through a whole life: made before registration, made while connected, cut off,
// connected again and destroyed. The MODE query must go out when the bar is made connected and
// again on a new connection.
TEST_F(ChannelButtonsTest, AsksForTheModesWhenMadeAndOnEveryConnectAndForgetsThemOnADisconnect)
{
    ScriptedServer server;
    ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
    ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected() && server.Lines().size() >= 2; }));
    MakeBar();
    // Delivered while g_state.connected is still 0, so even a connect message must not make the
    // bar ask.
    Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
    PumpPending();
    EXPECT_FALSE(server.HasLine("MODE #kestrin")) << "not registered yet: nothing is asked";

    g_state.connected = 1;
    window.operatorHere = 1;
    MakeBar();
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("MODE #kestrin"); }));
    // The bar has four requests in the message tree. The number is checked here so that the 0 at
    // the end of the test means something: requests left behind would lead to a window that is
    // gone.
    EXPECT_EQ(RequestsOf(g_networkControl->GetTree(), bar->m_hWnd), 4);
    server.Send(":irc.kestrin.test 324 kestrin #kestrin +tnk secret\r\n");
    ASSERT_TRUE(PumpUntil([&] { return ModesHeld(*bar) == "ntk"; }));

    // The server goes away: every mode off, on the screen too.
    server.Close();
    ASSERT_TRUE(PumpUntil([&] { return ModesHeld(*bar).empty(); }));
    EXPECT_EQ(bar->GetKey(), "");
    PumpPending();
    // The user is an operator here, so the pixel shows the plain alternate picture; for others
    // (47, 4) would be stippled, as 47 + 4 is odd.
    ExpectLook(47, 4, Alternate(47, 4), "mode n off");

    ScriptedServer next;
    ASSERT_EQ(Connect("127.0.0.1", next.Port()), 0);
    ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected() && next.Lines().size() >= 2; }));
    // Set again before the connect message, because the bar asks for the modes just when this flag
    // is on.
    g_state.connected = 1;
    Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
    ASSERT_TRUE(PumpUntil([&] { return next.HasLine("MODE #kestrin"); }));

    // Kept before the reset, since the bar can't be asked for its handle afterwards.
    const HWND gone = bar->m_hWnd;
    bar.reset();
    EXPECT_EQ(RequestsOf(g_networkControl->GetTree(), gone), 0);
}

// A mode that is on shows the normal picture and one that is off the alternate. The log button is
// the other way round: it turns to the alternate picture while logging.
TEST_F(ChannelButtonsTest, ModesOnShowTheNormalPictureModesOffTheAlternateAndTheLogButtonFollowsLogging)
{
    window.operatorHere = 1;
    MakeBar();
    Mode("+n");
    // Inside n and i, where the two pictures differ.
    ASSERT_NE(Normal(47, 4), Alternate(47, 4));
    ExpectLook(47, 4, Normal(47, 4), "mode n on");
    ASSERT_NE(Normal(40, 4), Alternate(40, 4));
    ExpectLook(40, 4, Alternate(40, 4), "mode i off");
    ASSERT_NE(Normal(46, 37), Alternate(46, 37));
    ExpectLook(46, 37, Normal(46, 37), "not logging");
    window.logging = 1;
    // The flag alone changes nothing on the screen; the bar asks its parent about logging when it
    // paints.
    bar->Invalidate();
    PumpPending();
    ExpectLook(46, 37, Alternate(46, 37), "logging");
}

// Those who aren't operators can't use the mode buttons, so every second pixel of these rows takes
// the stipple colour. That must happen on a copy: drawn into the loaded pictures, it would stay
// when the user becomes an operator.
TEST_F(ChannelButtonsTest, ForOthersTheModeRowsAreStippledOnACopyWithTheRectanglesMeeting)
{
    MakeBar();
    Mode("+nl 7");
    const COLORREF indexZero = IndexZero();
    const Surface shot = Screen().Snapshot(window.m_hWnd);
    // Inclusive edges: the key row (1,18 - 99,34) and the mode row (37,1 - 99,17) meet.
    int stippled = 0;
    // Rows 18 to 34 start at x 1 and rows 1 to 17 at x 37, because the topic button to the left of
    // the mode row stays clear.
    for (int y = 1; y <= 34; ++y)
        for (int x = y >= 18 ? 1 : 37; x <= 99; ++x) {
            // The limit 7 is written over the stipple, so its field is left out. There is no key,
            // so the key's field is checked like the rest.
            const bool field = y >= 20 && y < 32 && ((x >= 62 && x < 95));  // the limit's text
            if ((x + y) % 2 == 1 && !field) {
                EXPECT_EQ(shot.GetPixel(x, y), indexZero) << x << "," << y;
                ++stippled;
            }
        }
    // Makes sure that the loop did compare something: 1377 pixels of the two rows have an odd sum
    // and 198 of them lie in the limit's field, which leaves 1179.
    EXPECT_GT(stippled, 1000);
    // Corners of the two rectangles, all with an odd sum, so a rectangle one pixel short would
    // show. Of the outside points below, (3, 4) and (1, 36) have odd sums too and would catch a
    // stipple that reaches too far.
    for (const POINT p : {POINT{99, 34}, POINT{99, 18}, POINT{38, 17}, POINT{1, 34}})
        EXPECT_EQ(shot.GetPixel(p.x, p.y), indexZero) << p.x << "," << p.y;
    // Outside: the topic and the large buttons are the user's.
    for (const POINT p : {POINT{3, 4}, POINT{20, 50}, POINT{1, 36}})
        EXPECT_EQ(shot.GetPixel(p.x, p.y), Normal(p.x, p.y)) << p.x << "," << p.y;

    // The loaded pictures stay as they were: once an operator, the rows are clear.
    RawBitmap fresh, freshAlternate;
    ASSERT_TRUE(fresh.LoadResource("PW-Chan"));
    ASSERT_TRUE(freshAlternate.LoadResource("PW-ChanD"));
    RawBitmap normal(bar->GetButtonBar().Normal()), alternate(bar->GetButtonBar().Pressed());
    // Compares the held picture byte by byte with a newly loaded one, so a single stippled pixel
    // left in it would fail.
    EXPECT_EQ(0, std::memcmp(normal.DetachBits(), fresh.DetachBits(), std::size_t(fresh.GetStride()) * fresh.GetHeight()));
    EXPECT_EQ(0, std::memcmp(alternate.DetachBits(), freshAlternate.DetachBits(),
                             std::size_t(fresh.GetStride()) * fresh.GetHeight()));
    window.operatorHere = 1;
    bar->Invalidate();
    PumpPending();
    // 48 + 5 is odd, so this pixel was stippled a moment ago; the check would prove nothing if the
    // picture had the stipple colour there itself.
    ASSERT_NE(Normal(48, 5), indexZero);
    ExpectLook(48, 5, Normal(48, 5), "an operator's mode n");
    ASSERT_NE(Alternate(40, 5), indexZero);
    ExpectLook(40, 5, Alternate(40, 5), "an operator's mode i");
}

// The topic button is stippled just while mode t keeps others from changing the topic. The mode
// change itself brings the repaint, so no Invalidate is needed.
TEST_F(ChannelButtonsTest, WithTheTopicLockedOthersSeeTheTopicStippledToo)
{
    MakeBar();
    ASSERT_NE(Normal(3, 4), IndexZero());
    ExpectLook(3, 4, Normal(3, 4), "topic free");
    Mode("+t");
    ExpectLook(3, 4, IndexZero(), "topic locked");
}

TEST_F(ChannelButtonsTest, TheKeyAndTheLimitAreWrittenOnGreyFields)
{
    // As an operator, so that no stipple pixels get into the counts.
    window.operatorHere = 1;
    MakeBar();
    const RECT keyField{14, 20, 44, 32}, limitField{62, 20, 95, 32};
    // Takes a new picture of the screen on each call, so the same lambda serves before and after a
    // mode change. The right and bottom edges don't belong to the field.
    const auto count = [&](const RECT& r, const std::function<bool(COLORREF)>& test) {
        const Surface shot = Screen().Snapshot(window.m_hWnd);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += test(shot.GetPixel(x, y));
        return n;
    };
    // Counts text pixels: all three parts must be below 100, which the field's grey of 192 is not.
    const auto dark = [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    // Both fields start without a dark pixel, so those found after the mode change must be the
    // writing.
    EXPECT_EQ(count(keyField, dark), 0);
    EXPECT_EQ(count(limitField, dark), 0);
    Mode("+kl secret 25");
    EXPECT_GT(count(keyField, dark), 10);
    EXPECT_GT(count(limitField, dark), 10);
    // The limit's field has 33 by 12, that is 396 pixels; more than half must still be grey behind
    // the digits.
    EXPECT_GT(count(limitField, [](COLORREF c) { return c == RGB(192, 192, 192); }), 200);
    // Sent without the key, and the key must vanish all the same while the limit stays written.
    Mode("-k");
    EXPECT_EQ(count(keyField, dark), 0);
    EXPECT_GT(count(limitField, dark), 10);
}

TEST_F(ChannelButtonsTest, AnOperatorsPressOnAModeShowsThePressedLookAndItsReleaseAsksForTheChange)
{
    window.operatorHere = 1;
    MakeBar();
    Mode("+i");
    // Pressed without a move before it, so the press sound comes alone, with no hover sound ahead
    // of it.
    Screen().MouseDown(At(40, 5));
    PumpPending();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kDown}));
    ExpectLook(40, 5, Alternate(40, 5), "pressed");
    Screen().MouseUp(At(40, 5));
    PumpPending();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kDown, kUp}));
    EXPECT_EQ(window.released, std::vector<char>{'i'});
    // The release asks the window for a change but doesn't make it: 'i' stays on until the server
    // reports a MODE.
    ExpectLook(40, 5, Normal(40, 5), "at rest, mode i on");
}

// For others a mode button is dead from the press on: no sound, no pressed look, and no code sent
// to the window on release.
TEST_F(ChannelButtonsTest, OthersPressingAModeHearNothingAndNothingHappens)
{
    MakeBar();
    Mode("+i");
    const COLORREF before = Shown(40, 5);
    Screen().MouseMove(At(40, 5));
    Screen().MouseDown(At(40, 5));
    PumpPending();
    EXPECT_EQ(Shown(40, 5), before);
    Screen().MouseUp(At(40, 5));
    PumpPending();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(window.released.empty());
    EXPECT_EQ(Shown(40, 5), before);
}

// The topic button has a hover look and sound and the mode buttons have neither, whether the user
// is an operator or not. The topic isn't locked here, so both rounds may use it.
TEST_F(ChannelButtonsTest, HoveringAModeChangesNothingForAnyoneButTheTopicLightsUp)
{
    for (const int operatorHere : {0, 1}) {
        window.operatorHere = operatorHere;
        MakeBar();
        const COLORREF before = Shown(47, 4);
        Screen().MouseMove(At(47, 4));
        // A point on the key button, so that a button of the second row is hovered too.
        Screen().MouseMove(At(25, 25));
        PumpPending();
        EXPECT_TRUE(Sounds().empty()) << operatorHere;
        EXPECT_EQ(Shown(47, 4), before) << operatorHere;
        Screen().MouseMove(At(6, 4));
        PumpPending();
        EXPECT_EQ(Sounds(), std::vector<std::string>{kOver}) << operatorHere;
        ASSERT_NE(Hovered(6, 4), Normal(6, 4));
        ExpectLook(6, 4, Hovered(6, 4), "topic hovered");
        // Onto another button: the topic rests again.
        Screen().MouseMove(At(20, 50));
        PumpPending();
        ExpectLook(6, 4, Normal(6, 4), "topic left");
        Screen().MouseMove(At(150, 120));
    }
}

// The bar decides at the moment of use, from mode t and the parent's answer, whether the topic
// button works.
TEST_F(ChannelButtonsTest, TheTopicButtonWorksForOthersOnlyWhileTheTopicIsFree)
{
    MakeBar();
    Screen().Click(At(10, 8));
    PumpPending();
    EXPECT_EQ(window.released, std::vector<char>{'T'});
    // A click brings the pointer along, so the hover sound comes before those of press and
    // release.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kOver, kDown, kUp}));

    Mode("+t");
    m_sounds.Clear();
    // Leaves the bar first, so that the next click enters the button anew and would play the hover
    // sound if the button were live.
    Screen().MouseMove(At(150, 120));
    Screen().Click(At(10, 8));
    PumpPending();
    EXPECT_EQ(window.released, std::vector<char>{'T'});
    EXPECT_TRUE(Sounds().empty());

    // No repaint is asked for: the bar asks its parent again at the click, so the new status
    // counts at once.
    window.operatorHere = 1;
    Screen().Click(At(10, 8));
    PumpPending();
    EXPECT_EQ(window.released, (std::vector<char>{'T', 'T'}));
}

TEST_F(ChannelButtonsTest, DraggingOffAndReleasingOutsideRunsNothingAndButtonUpPlaysTwice)
{
    MakeBar();
    // Each step is handled before the next: moves in a row come as one.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { Screen().MouseMove(At(55, 50)); },
             [&] { Screen().MouseDown(At(55, 50)); },
             [&] { Screen().MouseMove(At(85, 50)); },  // onto the save button: off the log button
             [&] { ExpectLook(46, 50, Normal(46, 50), "left while pressed"); },
             [&] { Screen().MouseMove(At(55, 50)); },
             [&] { ExpectLook(46, 50, Alternate(46, 50), "back while pressed"); },
             [&] { Screen().MouseMove(At(150, 120)); },  // off the bar
             [&] { Screen().MouseUp(At(150, 120)); },
         }) {
        step();
        PumpPending();
    }
    // Traced through the steps: entering plays Over, pressing Down, dragging off Up, coming back
    // Down, leaving the bar Up, and letting go outside Up once more.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kOver, kDown, kUp, kDown, kUp, kUp}));
    EXPECT_TRUE(window.released.empty());

    // Released over the button: each of the four large and small action buttons.
    for (const POINT p : {POINT{55, 50}, POINT{85, 50}, POINT{20, 50}, POINT{10, 8}}) {
        Screen().Click(At(p.x, p.y));
        PumpPending();
    }
    // In the order of the points clicked: log, save, the button with code 'I', topic.
    EXPECT_EQ(window.released, (std::vector<char>{'L', 'S', 'I', 'T'}));
    // A quick second click (a double click to the system) is a press of its own.
    Screen().Click(At(10, 8));
    PumpPending();
    EXPECT_EQ(window.released, (std::vector<char>{'L', 'S', 'I', 'T', 'T'}));
}

// Once the pointer is over the parent, the bar gets no more mouse moves and can't learn from them
// that it was left. Its timer has to find out, or the hover look would stay.
TEST_F(ChannelButtonsTest, TheTimerEndsTheHoverLookOnceTheCursorHasLeftTheBar)
{
    MakeBar();
    Screen().MouseMove(At(85, 50));
    PumpPending();
    ASSERT_NE(Hovered(74, 40), Normal(74, 40));
    ExpectLook(74, 40, Hovered(74, 40), "hovered");
    Screen().MouseMove(At(150, 120));  // the parent's, not the bar's
    PumpPending();
    ExpectLook(74, 40, Hovered(74, 40), "no move reached the bar");
    Tick(150);
    ExpectLook(74, 40, Normal(74, 40), "after the timer");
    // Ending the hover look is silent; the one sound is from entering.
    EXPECT_EQ(Sounds(), std::vector<std::string>{kOver});
}

// ModeChange turns a button's code into the opposite of the present state: 'n' is on, so it asks
// for n off, and 'i' is off, so it asks for on. Codes that stand for no mode button return FALSE.
TEST_F(ChannelButtonsTest, EachReleasedModeButtonNamesTheChangeItAsksFor)
{
    MakeBar();
    Mode("+nkl secret 9");
    const struct {
        char code;
        BOOL change;
        const char* letters;
        BOOL on;
        const char* argument;
    } cases[] = {
        {'i', TRUE, "i", TRUE, ""},  {'n', TRUE, "n", FALSE, ""}, {'R', TRUE, "R", TRUE, ""},
        {'k', TRUE, "k", FALSE, "secret"}, {'l', TRUE, "l", FALSE, ""}, {'T', FALSE, "", FALSE, ""},
        {'S', FALSE, "", FALSE, ""}, {'p', FALSE, "", FALSE, ""},
    };
    // Taking the key away carries the key itself as argument, "secret" here, while taking the
    // limit away carries none.
    for (const auto& c : cases) {
        CString letters, argument;
        BOOL on = FALSE;
        ASSERT_EQ(bar->ModeChange(c.code, letters, on, argument), c.change) << c.code;
        // After FALSE there is no change to describe, so the other values aren't compared.
        if (!c.change) continue;
        EXPECT_EQ(letters, c.letters) << c.code;
        EXPECT_EQ(on, c.on) << c.code;
        EXPECT_EQ(argument, c.argument) << c.code;
    }
    // The same two codes now give FALSE: switching k or l on needs a value the bar doesn't have,
    // so the caller must get one first.
    Mode("-kl secret");
    CString letters, argument;
    BOOL on = FALSE;
    EXPECT_FALSE(bar->ModeChange('k', letters, on, argument)) << "no key: the window asks for one";
    EXPECT_FALSE(bar->ModeChange('l', letters, on, argument)) << "no limit: the window asks for one";
}

}  // namespace
