// The switch bar: a button per document window, the refusal of a second window for the same
// channel or nick, finding windows, minimising into the bar and restoring from it with the
// mouse, the system menu, activity marks and the flash, transfer progress, and the lag.
#include "windows/SwitchBarWnd.h"

#include "Framework.h"
#include "base/Clock.h"
#include "core/GlobalState.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "display/headless/HeadlessDisplay.h"
#include "media/AudioDevice.h"
#include "media/NullAudio.h"
#include "schemes/SoundSystem.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "windows/PlumWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A switch bar is run in a frame window on a headless display: mouse input goes in at screen
// points, and the outcome is read from the bar's queries, the recorded sounds and the pixels of a
// snapshot. SwitchBarTest builds the preferences, sound, frame, timer and bar for each test and
// takes them down again; Doc plays the document windows, and LagBar supplies the lag. Opening a
// window and taking a snapshot both pump the message loop, while direct clicks need a PumpPending
// before their effect is checked. Tests that depend on time freeze the clock, advance it and call
// Tick themselves.
HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

// A document window that says what it is, as the chat, text and DCC windows do.
class Doc : public CPlumWnd {
public:
    explicit Doc(const char* word = "", int dccId = -1, const char* name = nullptr)
        : m_word(word), m_dccId(dccId), m_name(name ? name : "")
    {
    }
    // A refusal by the bar shows here as a FALSE result. The object has then deleted itself, so
    // the caller must not touch it again.
    BOOL Open(CMDIFrameWnd* frame, const char* title, DWORD style = PLUMWND_VISIBLE)
    {
        return CMDIChildWnd::Create(nullptr, title, style, rectDefault, frame);
    }
    CString GetClassWord() const override { return m_word; }
    // An empty m_name means that no name was passed, and the base class's answer is used. A test
    // that does pass one can tell name and title apart, as with "notes" in a window titled "Script
    // output".
    CString GetWindowName() const override { return m_name.IsEmpty() ? CPlumWnd::GetWindowName() : m_name; }
    int GetDCCId() const override { return m_dccId; }

private:
    CString m_word;
    int m_dccId;
    CString m_name;
};

// The lag source, driven by the test.
class LagBar : public CSwitchBarWnd {
public:
    // In milliseconds. Changing it draws nothing by itself: a test has to invalidate the bar or
    // advance the clock and tick the timer before the new lag can appear in a snapshot.
    ULONGLONG lag = 0;

protected:
    ULONGLONG GetLag() const override { return lag; }
};

class SwitchBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drains what is still queued before any window of this test exists.
        PumpPending();
        m_app.SetRegistryKey("Orvanne");
        // The cast to a reference throws std::bad_cast if the device is of another type, so
        // m_audio is not null once this line has passed.
        m_audio = &dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
        // The preferences own the sound system, as in the program.
        g_state.userPrefs = new CUserPrefs;
        g_soundSystem->SetBuiltInEnabled(1);
        // "Window minimise", "Window restore", "Switch to different window", "Window close".
        for (int event = 3; event <= 6; ++event)
            g_soundSystem->SetEventBuiltIn(event, event + 1);
        // An MFC frame window frees its own object when its window is destroyed, which is why
        // TearDown calls DestroyWindow on it and no delete. The bar is different: the fixture owns
        // it and deletes it.
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 900, 680)));
        frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        g_timer = &m_timer;
        bar = new LagBar;
        // Constructing a bar enters it in g_switchBar, and deleting it clears the pointer again,
        // which TearDown checks.
        EXPECT_EQ(g_switchBar, bar);
        ASSERT_TRUE(bar->Create(frame));
        PumpPending();
        // Drops the sounds of the set-up, so that Sounds() lists what the test itself caused.
        m_audio->Clear();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, so the frame may be null or have no
        // window. It goes before the bar, the timer and the preferences because closing documents
        // still need them: each gives up its button and plays a sound.
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        PumpPending();
        delete bar;
        EXPECT_EQ(g_switchBar, nullptr);
        g_timer = nullptr;
        delete g_state.userPrefs;
        g_state.userPrefs = nullptr;
        // Repeats the Release at the end of the tests that freeze the clock, because a failed
        // ASSERT returns from a test before it gets there.
        ClockForTests::Release();
    }

    Doc* Open(const char* title, const char* word = "", DWORD style = PLUMWND_VISIBLE)
    {
        auto* doc = new Doc(word);
        if (!doc->Open(frame, title, style))
            return nullptr;  // a refused window deletes itself
        // Lets the messages of the creation run, so that the button and the activation are settled
        // before the test goes on.
        PumpPending();
        return doc;
    }
    std::vector<std::string> Sounds() const
    {
        // SetUp gave events 3 to 6 the built-in sounds 4 to 7, which the null device records under
        // these names. A name not in the map is passed on as it is, so an unexpected sound appears
        // in the failed comparison instead of being lost.
        static const std::map<std::string, std::string> events{{"#5127", "Window minimise"},
                                                                {"#5128", "Window restore"},
                                                                {"#5129", "Switch to different window"},
                                                                {"#5130", "Window close"}};
        std::vector<std::string> names;
        for (const PlayedSound& s : m_audio->Played())
            names.push_back(events.count(s.name) ? events.at(s.name) : s.name);
        return names;
    }
    // Button i in the frame's image, and the screen point at its middle.
    CRect ButtonRect(int index) const
    {
        // A snapshot begins at the frame's outer top left corner, so that corner is subtracted
        // from the bar's screen position. The sum places button 0 at the bar's left edge and knows
        // nothing of paging, so it holds only while the first button is in sight.
        CRect outer;
        frame->GetWindowRect(&outer);
        CPoint origin(0, 0);
        bar->ClientToScreen(&origin);
        const int width = bar->GetButtonWidth();
        return CRect(origin.x - outer.left + index * width, origin.y - outer.top, origin.x - outer.left + (index + 1) * width,
                     origin.y - outer.top + bar->GetBarHeight());
    }
    // Where a button's title goes.
    CRect CaptionRect(int index) const
    {
        const CRect r = ButtonRect(index);
        // Keeps the button's edges out of the count: they contain grey pixels too, which would
        // otherwise pass for the grey title of a hidden window.
        return CRect(r.left + 23, r.top + 2, r.right - 5, r.bottom - 2);
    }
    // The rightmost 45 pixels of the bar, in the frame's image.
    CRect LagRect() const
    {
        RECT client;
        bar->GetClientRect(&client);
        // Button 0 lends the bar's left edge, top and height, and the two horizontal edges are
        // then replaced. This works without any button as well, since index 0 adds nothing to the
        // left edge.
        CRect r = ButtonRect(0);
        r.left += client.right - 45;
        r.right = r.left + 45;
        return r;
    }
    POINT ButtonPoint(int index) const
    {
        CPoint p(bar->GetButtonWidth() * index + bar->GetButtonWidth() / 2, bar->GetBarHeight() / 2);
        bar->ClientToScreen(&p);
        return p;
    }
    Surface Shot() const
    {
        // Pending paint messages have to run first, or the snapshot would show the state before
        // the change under test.
        PumpPending();
        return Screen().Snapshot(frame->m_hWnd);
    }
    static int Count(const Surface& image, const RECT& area, COLORREF colour)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += image.GetPixel(x, y) == colour;
        return n;
    }
    CMDIChildWnd* Active() const { return frame->MDIGetActive(); }

    // Members are built in this order and destroyed in reverse, so the temporary configuration is
    // in place before the application object and outlasts it.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    Timer m_timer;
    HeadlessBoxes m_boxes;
    NullAudio* m_audio = nullptr;
    CMDIFrameWnd* frame = nullptr;
    LagBar* bar = nullptr;
};

TEST_F(SwitchBarTest, TheBarLiesAlongTheBottomOfTheFrame)
{
    RECT client, barRect;
    frame->GetClientRect(&client);
    bar->GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    EXPECT_EQ(barRect.bottom, client.bottom);
    EXPECT_EQ(barRect.left, 0);
    EXPECT_EQ(barRect.right, client.right);
    EXPECT_EQ(barRect.bottom - barRect.top, bar->GetBarHeight());
    // Text of the 8-point bar font: readable, and the bar just higher.
    EXPECT_GE(bar->GetBarHeight(), 15);
    EXPECT_LE(bar->GetBarHeight(), 25);
}

struct WidthCase {
    const char* name;
    int buttons;
    int barWidth;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class ButtonWidths : public SwitchBarTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ButtonWidths, ShareTheBarLeavingTheLagItsPlace)
{
    const WidthCase& c = GetParam();
    // Hidden windows get buttons too, so the bar can be filled without showing a single document.
    for (int i = 0; i < c.buttons; ++i)
        ASSERT_NE(Open(("w" + std::to_string(i)).c_str(), "", PLUMWND_HIDDEN), nullptr);
    RECT r;
    bar->GetWindowRect(&r);
    // Sets the bar's width directly, leaving the frame as it is, so that the widths are measured
    // for an exact number of pixels.
    bar->SetWindowPos(nullptr, 0, 0, c.barWidth, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(bar->GetButtonWidth(), c.expected);
    const int height = bar->GetBarHeight();
    if (c.buttons > 0)
        EXPECT_EQ(bar->ButtonAt(POINT{0, 1}), 0);
    // Asked only when the buttons fit. Forty of them at 10 pixels need 400, and in a bar of 300
    // the last one has no pixel at this point.
    if (c.buttons > 0 && c.expected * c.buttons <= c.barWidth)
        EXPECT_EQ(bar->ButtonAt(POINT{c.expected * c.buttons - 1, height - 1}), c.buttons - 1);
    EXPECT_EQ(bar->ButtonAt(POINT{c.expected * c.buttons, 1}), -1);
    if (c.expected * c.buttons <= c.barWidth - 50)
        EXPECT_EQ(bar->ButtonAt(POINT{c.barWidth - 1, 1}), -1);  // the lag
    EXPECT_EQ(bar->ButtonAt(POINT{1, height}), -1);           // below the bar
}

// The expected widths agree with (bar width - 50) / buttons, cut off and held between 10 and 170.
// Thirty in 400 gives 350 / 30 = 11, and three in 350 gives 100; two in 1000 would give 475 and is
// held at 170, and forty in 300 would give 6 and is raised to 10.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonWidths,
                         ::testing::Values(WidthCase{"thirty_in_400", 30, 400, 11}, WidthCase{"two_in_1000", 2, 1000, 170},
                                           WidthCase{"three_in_350", 3, 350, 100}, WidthCase{"at_least_10", 40, 300, 10},
                                           WidthCase{"none", 0, 400, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three hundred windows: far more buttons than fit at their smallest. None is drawn over the lag,
// which shows as it does with one window.
TEST_F(SwitchBarTest, ButtonsThatNoLongerFitAreNeverDrawnOverTheLag)
{
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(Open(("sender" + std::to_string(i)).c_str(), "CMessageWnd", PLUMWND_HIDDEN), nullptr);
    const Surface shot = Shot();
    const CRect lag = LagRect();
    EXPECT_EQ(Count(shot, lag, RGB(255, 255, 255)), 0) << "a button's white edge in the lag";
    EXPECT_EQ(Count(shot, lag, RGB(128, 128, 128)), 0) << "a button's grey edge in the lag";
    // Guards the two zero counts above, which would also hold if the lag area were not drawn at
    // all.
    EXPECT_GT(Count(shot, lag, RGB(0, 0, 0)), 5) << "the lag's text";
}

// The arrows before the lag page through the buttons: every window has its turn in sight, and a
// click on its button reaches it; paging back leads to the first again.
TEST_F(SwitchBarTest, TheArrowsPageThroughEveryButtonAndAClickReachesItsWindow)
{
    // As private windows open: behind their buttons.
    std::vector<Doc*> docs;
    for (int i = 0; i < 300; ++i) {
        docs.push_back(Open(("sender" + std::to_string(i)).c_str(), "CMessageWnd"));
        ASSERT_NE(docs.back(), nullptr);
        bar->MinimizeWindow(docs.back());
    }
    RECT client;
    bar->GetClientRect(&client);
    const RECT back = bar->GetArrowRect(-1), on = bar->GetArrowRect(+1);
    ASSERT_GT(on.right, on.left) << "no arrows";
    EXPECT_LE(back.right, on.left);
    EXPECT_LE(on.right, client.right - 50) << "the arrows reach into the lag";
    // Takes a rectangle in the bar's client coordinates and clicks its middle on the screen. The
    // pump lets the page turn before the next GetFirstShown or GetButtonRect is read, since
    // rectangles taken earlier belong to the old page.
    auto click = [&](const RECT& r) {
        CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        bar->ClientToScreen(&p);
        Screen().Click(p);
        PumpPending();
    };

    std::vector<int> seen(300, 0);
    int pages = 0;
    // The loop ends when a click on the forward arrow leaves the first shown button where it was,
    // which means the last page has been reached and already counted. Starting from -1, which no
    // index equals, lets the first page in; the limit of 300 stops a bar that never settles.
    for (int before = -1; bar->GetFirstShown() != before && pages < 300; ++pages) {
        before = bar->GetFirstShown();
        ASSERT_GT(bar->GetShownCount(), 0);
        for (int i = bar->GetFirstShown(); i < bar->GetFirstShown() + bar->GetShownCount(); ++i) {
            const RECT r = bar->GetButtonRect(i);
            EXPECT_GT(r.right, r.left);
            EXPECT_LE(r.right, back.left) << "button " << i << " under the arrows";
            EXPECT_EQ(bar->ButtonAt(POINT{(r.left + r.right) / 2, 2}), i);
            ++seen[std::size_t(i)];
        }
        click(on);
    }
    EXPECT_GT(pages, 1);
    for (int i = 0; i < 300; ++i)
        EXPECT_GT(seen[std::size_t(i)], 0) << "button " << i << " never in sight";

    // The last window, out of sight at first, comes back with a click on its button.
    const int last = bar->GetFirstShown() + bar->GetShownCount() - 1;
    EXPECT_EQ(last, 299);
    const RECT r = bar->GetButtonRect(last);
    click(r);
    EXPECT_TRUE(docs.back()->IsWindowVisible());
    EXPECT_EQ(Active(), docs.back());

    for (int i = 0; i < 300 && bar->GetFirstShown() > 0; ++i)
        click(back);
    EXPECT_EQ(bar->GetFirstShown(), 0);
    // Restored from elsewhere (its system menu), a window's button comes into sight.
    bar->RestoreWindow(docs[250]);
    // The bar is back on its first page here. With buttons at least 10 pixels wide in a frame of
    // 800, that page cannot hold button 250, so a rectangle with some width means that
    // RestoreWindow turned the page.
    const RECT shown = bar->GetButtonRect(250);
    EXPECT_GT(shown.right, shown.left);
}

TEST_F(SwitchBarTest, ClicksOnABarWithoutButtonsDoNothing)
{
    CPoint p(20, bar->GetBarHeight() / 2);
    bar->ClientToScreen(&p);
    // A left click, a right click and a press dragged 30 pixels sideways: each path has to cope
    // with there being no button under the mouse.
    Screen().Click(p);
    Screen().Click(p, 1);
    Screen().MouseDown(p);
    Screen().MouseMove(CPoint(p.x + 30, p.y));
    Screen().MouseUp(CPoint(p.x + 30, p.y));
    PumpPending();
    EXPECT_EQ(bar->GetButtonCount(), 0);
    EXPECT_TRUE(Sounds().empty());
}

struct RefusalCase {
    const char* name;
    const char* firstWord;
    const char* firstTitle;
    const char* secondWord;
    const char* secondTitle;
    bool refused;
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

class Refusals : public SwitchBarTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ASecondWindowOfTheSameClassAndNameIsRefused)
{
    const RefusalCase& c = GetParam();
    Doc* first = Open(c.firstTitle, c.firstWord);
    ASSERT_NE(first, nullptr);
    const HWND firstHandle = first->m_hWnd;
    Doc* second = Open(c.secondTitle, c.secondWord);
    EXPECT_EQ(second == nullptr, c.refused);
    EXPECT_EQ(bar->GetButtonCount(), c.refused ? 1 : 2);
    // The window that was there first survives and keeps button 0; it is the newcomer that goes.
    // The refusal is also silent, with no message box shown.
    EXPECT_TRUE(::IsWindow(firstHandle));
    EXPECT_EQ(bar->GetButtonWindow(0), first);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Class word and name decide, without regard to capitals, and not the whole title: "#Kestrin -
// Welcome all" clashes with "#kESTRIN" because the topic is no part of the name. The same name
// under two class words is accepted, and so are repeated text windows and windows without a class
// word.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"channel_in_other_capitals", "CChanWnd", "#Kestrin - Welcome all", "CChanWnd", "#kESTRIN", true},
        RefusalCase{"nick_with_and_without_address", "CMessageWnd", "Alice (alice@example.org)", "CMessageWnd", "ALICE", true},
        RefusalCase{"channel_information", "CChanInfoWindow", "#kestrin information", "CChanInfoWindow", "#Kestrin", true},
        RefusalCase{"chat_and_channel_of_one_word", "CMessageWnd", "alice", "CChanWnd", "alice", false},
        RefusalCase{"different_channels", "CChanWnd", "#kestrin", "CChanWnd", "#kestrin2", false},
        RefusalCase{"text_windows_may_repeat", "CTextWindow", "notes", "CTextWindow", "notes", false},
        RefusalCase{"other_windows_may_repeat", "", "Preferences", "", "Preferences", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchBarTest, WindowsAreFoundByClassAndName)
{
    auto* channel = Open("#Kestrin - Welcome", "CChanWnd");
    auto* chat = Open("Alice (alice@example.org)", "CMessageWnd");
    auto* text = new Doc("CTextWindow", -1, "notes");
    ASSERT_TRUE(text->Open(frame, "Script output"));
    auto* send = new Doc("CDCCWnd", 70000);  // a port beyond 16 bits, as a plug-in might report it
    ASSERT_TRUE(send->Open(frame, "file.zip"));
    auto* other = new Doc("", 4464);
    ASSERT_TRUE(other->Open(frame, "alice"));

    EXPECT_EQ(bar->FindChannelWindow("#KESTRIN"), channel);
    EXPECT_EQ(bar->FindChannelWindow("alice"), nullptr);
    EXPECT_EQ(bar->FindMessageWindow("aLiCe"), chat);
    EXPECT_EQ(bar->FindMessageWindow("#kestrin"), nullptr);
    EXPECT_EQ(bar->FindTextWindow("NOTES"), text);
    // A text window is found by its name, "notes", and not by its title, "Script output".
    EXPECT_EQ(bar->FindTextWindow("Script"), nullptr);
    // 70000 & 0xFFFF is 4464, so the id is matched by its low 16 bits. The window called other
    // reports 4464 as well but has an empty class word, and the DCC window is the one expected.
    EXPECT_EQ(bar->FindDCCWindow(70000 & 0xFFFF), send);
    EXPECT_EQ(bar->FindDCCWindow(4465), nullptr);
    EXPECT_EQ(bar->FindIndex(send), 3);
    EXPECT_EQ(bar->FindIndex(nullptr), -1);
}

TEST_F(SwitchBarTest, AClosedWindowLosesItsButtonAndTheLaterOnesMoveDown)
{
    Doc* a = Open("a");
    Doc* b = Open("b");
    Doc* c = Open("c");
    ASSERT_TRUE(a && b && c);
    b->DestroyWindow();
    PumpPending();
    EXPECT_EQ(bar->GetButtonCount(), 2);
    // An index is a position and not an identity: c had 2 and now has 1, so an index kept from
    // before a window closed has to be looked up again.
    EXPECT_EQ(bar->FindIndex(c), 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Window close"});
}

TEST_F(SwitchBarTest, ClickingTheActiveButtonMinimisesAndClickingAgainRestoresWithItsRedCleared)
{
    Doc* a = Open("alice");
    Doc* b = Open("#kestrin - topic");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(Active(), b);

    Screen().Click(ButtonPoint(1));
    PumpPending();
    EXPECT_FALSE(b->IsWindowVisible());
    // Minimising through the bar hides the window and does not turn it into an icon. Neither
    // IsIconic nor the window's own visibility tells the whole story, so the bar's IsHidden is
    // what marks this state.
    EXPECT_FALSE(b->IsIconic());
    EXPECT_TRUE(bar->IsHidden(b));
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Window minimise"});
    // Hidden: a grey title; with news for it, a red one.
    EXPECT_GT(Count(Shot(), CaptionRect(1), RGB(128, 128, 128)), 5);
    b->FlashActivity();
    EXPECT_TRUE(bar->HasActivity(b));
    const CRect button = ButtonRect(1);
    EXPECT_GT(Count(Shot(), CaptionRect(1), RGB(255, 0, 0)), 5);

    Screen().Click(ButtonPoint(1));
    PumpPending();
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(Active(), b);
    EXPECT_FALSE(bar->IsHidden(b));
    EXPECT_FALSE(bar->HasActivity(b));
    const Surface shot = Shot();
    // Restoring clears the mark, so red must be gone from the whole button and not just from the
    // title.
    EXPECT_EQ(Count(shot, button, RGB(255, 0, 0)), 0);
    // Pressed: a white face.
    EXPECT_GT(Count(shot, button, RGB(255, 255, 255)), button.Width() * 5);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Window minimise", "Window restore"}));
}

TEST_F(SwitchBarTest, ClickingAnotherWindowsButtonActivatesIt)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    Screen().Click(ButtonPoint(0));
    PumpPending();
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Switch to different window"});

    // Activated some other way: the pressed button follows.
    frame->MDIActivate(b);
    const Surface shot = Shot();
    // Five full rows of white separate the two states: a pressed button has a white face, while a
    // raised one has little white beyond its edges.
    const int face = ButtonRect(0).Width() * 5;
    EXPECT_LT(Count(shot, ButtonRect(0), RGB(255, 255, 255)), face);
    EXPECT_GT(Count(shot, ButtonRect(1), RGB(255, 255, 255)), face);
}

TEST_F(SwitchBarTest, PressingMovingOffAndReleasingDoesNothing)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    const CRect button = ButtonRect(0);
    // The count for the raised button is kept as a baseline, so that the drawing can be compared
    // exactly when the mouse leaves the button again.
    const int raisedWhite = Count(Shot(), button, RGB(255, 255, 255));

    Screen().MouseDown(ButtonPoint(0));
    EXPECT_GT(Count(Shot(), button, RGB(255, 255, 255)), raisedWhite + button.Width() * 5) << "drawn pressed";
    CPoint above = ButtonPoint(0);
    // The bar is at most 25 pixels high, so 40 pixels up from the middle of a button is well clear
    // of it.
    above.y -= 40;
    Screen().MouseMove(above);
    EXPECT_EQ(Count(Shot(), button, RGB(255, 255, 255)), raisedWhite) << "raised again off the button";
    Screen().MouseMove(ButtonPoint(1));
    // Released over a different button from the one pressed: neither may react, so alice is not
    // activated and bob, the active window, is not minimised.
    Screen().MouseUp(ButtonPoint(1));
    PumpPending();
    EXPECT_EQ(Active(), b);
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_TRUE(Sounds().empty());
    // The capture has to be given up at the release, or later mouse input would still be sent to
    // the window that holds it.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(SwitchBarTest, MinimiseAndRestoreSystemCommandsGoThroughTheBar)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    b->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_FALSE(b->IsIconic());
    EXPECT_TRUE(bar->IsHidden(b));
    EXPECT_EQ(Active(), a);
    b->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);  // already hidden: nothing more
    b->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_FALSE(bar->IsHidden(b));
    EXPECT_EQ(Active(), b);
    // Two minimise entries for one hidden window: the second SC_MINIMIZE changes no state but
    // still plays its sound.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Window minimise", "Window minimise", "Window restore"}));
}

TEST_F(SwitchBarTest, ALoneHiddenWindowKeepsItsActivityMark)
{
    Doc* a = Open("alice");
    ASSERT_NE(a, nullptr);
    bar->MinimizeWindow(a);
    bar->MarkActivity(a);
    const Surface shot = Shot();
    // Still the MDI client's active child, but hidden: its news stays marked.
    EXPECT_TRUE(bar->HasActivity(a));
    EXPECT_GT(Count(shot, ButtonRect(0), RGB(255, 0, 0)), 5);
}

TEST_F(SwitchBarTest, TheRightButtonShowsTheWindowsSystemMenuWithRestoreForAHiddenWindow)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    bar->MinimizeWindow(a);
    HeadlessDialogs dialogs;
    // Arranged before the click: the menu that comes up is answered with Restore, so the click
    // both shows the menu and carries out the choice.
    dialogs.ExpectMenu(SC_RESTORE);
    Screen().Click(ButtonPoint(0), 1);
    PumpPending();
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    const PopupMenuRequest& menu = dialogs.Menus()[0];
    // The menu belongs to the document window and not to the bar, and with TPM_BOTTOMALIGN it
    // opens upwards from the bar at the bottom of the frame.
    EXPECT_EQ(menu.owner, a->m_hWnd);
    EXPECT_TRUE(menu.flags & TPM_BOTTOMALIGN);
    // A missing item is reported as a failure of its own; returning false alone would make it look
    // like an enabled one.
    auto grayed = [&](UINT id) {
        for (const MenuItemRecord& item : menu.items)
            if (item.id == id)
                return (item.flags & MF_GRAYED) != 0;
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_FALSE(grayed(SC_RESTORE));
    EXPECT_TRUE(grayed(SC_MINIMIZE));
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_EQ(Active(), a);
    EXPECT_FALSE(bar->IsHidden(a));
}

TEST_F(SwitchBarTest, AWindowMinimisedTheFrameworksWayIsRestoredFromItsButtonsMenu)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    // Goes past the bar and makes a real icon, unlike MinimizeWindow. Restore from the button's
    // menu has to handle this state as well as the hidden one.
    b->ShowWindow(SW_MINIMIZE);
    PumpPending();
    ASSERT_TRUE(b->IsIconic());
    HeadlessDialogs dialogs;
    dialogs.ExpectMenu(SC_RESTORE);
    Screen().Click(ButtonPoint(1), 1);
    PumpPending();
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    EXPECT_FALSE(b->IsIconic());
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(Active(), b);
    CRect client, shown;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    b->GetWindowRect(&shown);
    EXPECT_GT(shown.Width(), client.Width() / 4) << "shown at its own size, not as an icon";
}

TEST_F(SwitchBarTest, TheBarCommandsActOnTheButtonLastRightClicked)
{
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    // No button chosen yet: nothing.
    bar->SendMessage(WM_COMMAND, CSwitchBarWnd::ID_CLOSE_WINDOW);
    bar->SendMessage(WM_COMMAND, CSwitchBarWnd::ID_SHOW_WINDOW);
    PumpPending();
    EXPECT_EQ(bar->GetButtonCount(), 2);
    EXPECT_EQ(Active(), b);

    HeadlessDialogs dialogs;
    // With the menu dismissed, the right click does nothing except choose button 0 for the two
    // commands that follow.
    dialogs.ExpectMenuDismissed();
    Screen().Click(ButtonPoint(0), 1);
    PumpPending();
    bar->MinimizeWindow(a);
    bar->SendMessage(WM_COMMAND, CSwitchBarWnd::ID_SHOW_WINDOW);
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_EQ(Active(), a);
    // The handle is copied while the window still exists, because the Doc object must not be used
    // once its window has closed. The close may finish after SendMessage has returned, hence the
    // PumpUntil below.
    const HWND handle = a->m_hWnd;
    bar->SendMessage(WM_COMMAND, CSwitchBarWnd::ID_CLOSE_WINDOW);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(handle); }));
    EXPECT_EQ(bar->GetButtonCount(), 1);
}

struct MarkCase {
    const char* name;
    bool hidden;
    bool active;
    int nonMinimisedRed;
    bool marked;
};

std::ostream& operator<<(std::ostream& os, const MarkCase& c) { return os << c.name; }

class ActivityMarks : public SwitchBarTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ActivityMarks, FollowTheWindowsStateAndThePreference)
{
    const MarkCase& c = GetParam();
    g_state.userPrefs->m_NonMinimisedRed = c.nonMinimisedRed;
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    // Activation comes before hiding, so "hidden_after_being_active" hides the window that was in
    // front. Without it bob stays active, having been opened last.
    if (c.active)
        frame->MDIActivate(a);
    if (c.hidden)
        bar->MinimizeWindow(a);
    bar->MarkActivity(a);
    EXPECT_EQ(bar->HasActivity(a), c.marked);
    EXPECT_EQ(Count(Shot(), ButtonRect(0), RGB(255, 0, 0)) > 5, c.marked);
}

// The table amounts to this: a hidden window is marked whatever the preference, a shown one only
// if m_NonMinimisedRed is 1 and it is not the active window.
INSTANTIATE_TEST_SUITE_P(Cases, ActivityMarks,
                         ::testing::Values(MarkCase{"hidden", true, false, 0, true},
                                           MarkCase{"hidden_after_being_active", true, true, 0, true},
                                           MarkCase{"shown", false, false, 0, false},
                                           MarkCase{"shown_with_red_preference", false, false, 1, true},
                                           MarkCase{"active_with_red_preference", false, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchBarTest, TwoActivitiesWithin500MsFlashOnceAndMarkTwice)
{
    ClockForTests::Freeze(GetTickCount64());
    // Alice stays visible behind bob in this test, and a visible window is marked only with this
    // preference on.
    g_state.userPrefs->m_NonMinimisedRed = 1;
    Doc* a = Open("alice");
    Doc* b = Open("bob");
    ASSERT_TRUE(a && b);
    // Moves bob out of the way, so that the sampled point on alice's top edge is not covered by
    // it.
    b->MoveWindow(620, 420, 150, 90);
    CRect outer, edge;
    frame->GetWindowRect(&outer);
    a->GetWindowRect(&edge);
    // A point on the top row of alice's window, 60 pixels from its left edge, in the coordinates
    // of the frame's snapshot. The flash inverts the colour there, so one pixel is enough to tell
    // whether it happened.
    const POINT top{edge.left - outer.left + 60, edge.top - outer.top};
    const COLORREF plain = Shot().GetPixel(top.x, top.y);
    const COLORREF inverted = RGB(255 - GetRValue(plain), 255 - GetGValue(plain), 255 - GetBValue(plain));

    LoopTicker ticker;  // the image is composed once the loop is idle: keep it turning
    int flashes = 0;
    // The first snapshot after the call decides whether a flash is counted. Waiting until the
    // pixel is plain again keeps a flash from running into the next activity and being counted
    // twice.
    auto activity = [&] {
        a->FlashActivity();
        flashes += Shot().GetPixel(top.x, top.y) == inverted;
        ASSERT_TRUE(PumpUntil([&] { return Screen().Snapshot(frame->m_hWnd).GetPixel(top.x, top.y) == plain; }));
    };
    activity();
    EXPECT_TRUE(bar->HasActivity(a));
    // Seen; then news again 300 ms after the first: marked, not flashed.
    frame->MDIActivate(a);
    PumpPending();
    EXPECT_FALSE(bar->HasActivity(a));
    // Alice has to be behind again before the next activity, since the active window would not be
    // marked.
    frame->MDIActivate(b);
    PumpPending();
    ClockForTests::Advance(300);
    activity();
    EXPECT_TRUE(bar->HasActivity(a));
    EXPECT_EQ(flashes, 1);
    // Now 501 ms have passed since the second activity and 801 ms since the one that flashed, so
    // the 500 ms are over counted from either.
    ClockForTests::Advance(501);
    activity();
    EXPECT_EQ(flashes, 2);
    ClockForTests::Release();
}

struct ProgressCase {
    const char* name;
    LONGLONG value;
    LONGLONG maximum;
    int numerator;  // the bar's length as a share of what it can fill
    int denominator;
};

std::ostream& operator<<(std::ostream& os, const ProgressCase& c) { return os << c.name; }

class Progress : public SwitchBarTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, TheBarIsAsLongAsTheShareTransferred)
{
    const ProgressCase& c = GetParam();
    // A dot for a title leaves no black text in the row scanned below, where the black pixels have
    // to be those of the progress bar.
    Doc* a = Open(".");
    Doc* b = Open("other");
    ASSERT_TRUE(a && b);
    bar->SetWindowValues(a, c.value, c.maximum);
    const CRect button = ButtonRect(0);
    const Surface shot = Shot();
    const int row = button.top + 5;
    int last = -1;
    for (int x = button.left + 2; x < button.right - 2; ++x)
        if (shot.GetPixel(x, row) == RGB(0, 0, 0))
            last = x;
    // The bar starts 4 pixels inside the button, and a row without black means length 0. With two
    // buttons of 170 pixels the span is 163, so a half is 81 pixels and its last one lies at
    // button.left + 84.
    const int length = last < 0 ? 0 : last - (button.left + 4) + 1;
    const int span = bar->GetButtonWidth() - 7;
    EXPECT_EQ(length, span * c.numerator / c.denominator);
}

// A maximum of 0 must not lead to a division, and a value above the maximum counts as full. Six
// gigabytes exceed 32 bits, and in the last case value times span would overflow even 64 bits, so
// the share cannot come from that plain product.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"none", 0, 0, 0, 1}, ProgressCase{"nothing_yet", 0, 1000, 0, 1},
                      ProgressCase{"half_of_a_small_file", 512, 1024, 1, 2},
                      ProgressCase{"half_of_six_gigabytes", 3'000'000'000LL, 6'000'000'000LL, 1, 2},
                      ProgressCase{"a_quarter_of_40_megabytes", 10'000'000, 40'000'000, 1, 4},
                      ProgressCase{"all_of_five_terabytes", 5'000'000'000'000LL, 5'000'000'000'000LL, 1, 1},
                      ProgressCase{"more_than_announced", 7'000'000'000LL, 6'000'000'000LL, 1, 1},
                      ProgressCase{"half_of_the_largest", 0x3FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFELL, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchBarTest, TheLagTurnsRedFromTenSeconds)
{
    auto lagImage = [&](ULONGLONG lag) {
        bar->lag = lag;
        // Setting the lag does not repaint the bar, so the whole of it is invalidated for the
        // snapshot to show the new value.
        bar->Invalidate(FALSE);
        const Surface shot = Shot();
        const CRect area = LagRect();
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(shot.GetPixel(x, y));
        return pixels;
    };
    auto count = [](const std::vector<COLORREF>& pixels, COLORREF colour) {
        return std::count(pixels.begin(), pixels.end(), colour);
    };
    const auto nine = lagImage(9'999);
    const auto ten = lagImage(10'000);
    EXPECT_GT(count(nine, RGB(0, 0, 0)), 5);
    EXPECT_EQ(count(nine, RGB(255, 0, 0)), 0);
    EXPECT_GT(count(ten, RGB(255, 0, 0)), 5);
    // The colour of the text changes as a whole: at ten seconds no black is left, just as there
    // was no red one millisecond earlier.
    EXPECT_EQ(count(ten, RGB(0, 0, 0)), 0);
    // Whole seconds, cut off: 9,000 and 9,999 ms read the same; 1,000 does not.
    EXPECT_EQ(lagImage(9'000), nine);
    EXPECT_NE(lagImage(1'000), nine);
}

TEST_F(SwitchBarTest, EverySecondTheLagIsRedrawnAndWindowsAreBroughtBackWithinReach)
{
    ClockForTests::Freeze(GetTickCount64());
    Doc* a = Open("alice");
    ASSERT_NE(a, nullptr);
    CRect outer, window;
    frame->GetWindowRect(&outer);
    a->GetWindowRect(&window);
    POINT origin{0, 0};
    ::ClientToScreen(frame->m_hWndMDIClient, &origin);
    // MoveWindow takes coordinates relative to the MDI client area, so its screen origin is
    // subtracted. The window ends up 200 pixels to the right of the frame, out of reach of the
    // mouse.
    a->MoveWindow(outer.right + 200 - origin.x, outer.top + 100 - origin.y, window.Width(), window.Height());
    PumpPending();
    bar->lag = 12'000;
    // The lag is already 12 seconds, but no tick has come since, so the picture still shows the
    // old one.
    EXPECT_EQ(Count(Shot(), LagRect(), RGB(255, 0, 0)), 0);

    ClockForTests::Advance(1000);
    m_timer.Tick();
    a->GetWindowRect(&window);
    // The window comes back just far enough: its left edge lies 42 pixels inside the frame's right
    // edge.
    EXPECT_EQ(window.left, outer.right - 42);
    EXPECT_GT(Count(Shot(), LagRect(), RGB(255, 0, 0)), 5);
    ClockForTests::Release();
}

// A lag that reads as it did draws nothing again: an idle client does no drawing every second.
TEST_F(SwitchBarTest, ALagThatReadsTheSameIsNotDrawnAgain)
{
    ClockForTests::Freeze(GetTickCount64());
    bar->lag = 3'200;
    ClockForTests::Advance(1000);
    m_timer.Tick();
    EXPECT_GT(Count(Shot(), LagRect(), RGB(0, 0, 0)), 5);
    // True while part of the bar is waiting to be painted. It has to be asked straight after Tick
    // with no pump in between, because painting would empty the update region and hide the answer.
    auto waiting = [&] {
        RECT update{};
        return ::GetUpdateRect(bar->m_hWnd, &update, FALSE) != FALSE;
    };
    // The snapshot above has painted everything, so whatever is found waiting later was caused by
    // the tick before it.
    ASSERT_FALSE(waiting());
    bar->lag = 3'900;  // still "Lag 3s"
    ClockForTests::Advance(1000);
    m_timer.Tick();
    EXPECT_FALSE(waiting());
    bar->lag = 4'000;
    ClockForTests::Advance(1000);
    m_timer.Tick();
    EXPECT_TRUE(waiting());
    ClockForTests::Release();
}

// A button drawn again (a line arriving in its window) paints only that button: a lag that
// changed meanwhile is still drawn on the next second, not taken as shown.
TEST_F(SwitchBarTest, ALagThatChangedWhileOnlyAButtonWasDrawnIsDrawnOnTheNextSecond)
{
    ClockForTests::Freeze(GetTickCount64());
    Doc* a = Open("alice");
    ASSERT_NE(a, nullptr);
    bar->lag = 3'200;
    ClockForTests::Advance(1000);
    m_timer.Tick();
    EXPECT_GT(Count(Shot(), LagRect(), RGB(0, 0, 0)), 5);
    EXPECT_EQ(Count(Shot(), LagRect(), RGB(255, 0, 0)), 0);

    bar->lag = 12'000;
    bar->MarkActivity(a);
    // The button has to be painted before the clock moves on. Left pending, its area would be
    // painted together with the lag's, and the case under test would not arise.
    PumpPending();
    ClockForTests::Advance(1000);
    m_timer.Tick();
    EXPECT_GT(Count(Shot(), LagRect(), RGB(255, 0, 0)), 5);
    // The red text has replaced the black "3s" and is not drawn on top of it.
    EXPECT_EQ(Count(Shot(), LagRect(), RGB(0, 0, 0)), 0);
    ClockForTests::Release();
}

}  // namespace
