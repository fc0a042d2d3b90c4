// The main frame: its one-shot work after start-up, the first-run questions, closing, the
// function keys and editing keys, the background menu and the user menus' commands.
#include "MainFrameTestBed.h"

#include "base/Clock.h"
#include "base/SingleLock.h"
#include "core/LoaderWindow.h"
#include "core/Timer.h"
#include "core/UpdateCheck.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "irc/imChannelJoin.h"
#include "irc/imConnect.h"
#include "irc/imCTCPMessage.h"
#include "irc/imCTCPReply.h"
#include "irc/imDCCAccept.h"
#include "irc/imDCCChat.h"
#include "irc/imDCCOffer.h"
#include "irc/imDCCResume.h"
#include "irc/imDisconnect.h"
#include "irc/imError.h"
#include "irc/imInvite.h"
#include "irc/imKill.h"
#include "irc/imNick.h"
#include "irc/imNickMode.h"
#include "irc/imServerNotice.h"
#include "irc/imServerNumeric.h"
#include "commands/CommandProcessor.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "dialogs/Welcome2.h"
#include "ui/PropertySheet.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "script/UserMenu.h"
#include "support/PaneLines.h"
#include "support/HttpServer.h"
#include "support/TempDir.h"
#include "ui/Clipboard.h"
#include "windows/ControlBarWnd.h"
#include "windows/OutputWnd.h"
#include "windows/SwitchBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using Request = std::tuple<DWORD, int, int, int>;  // type, flags, priority, numeric

// Walks the subscription tree depth first, taking a node's own requests before those of its
// children, and appends the ones aimed at the given window. The walk yields tree order, not the
// order in which the requests were made, so each entry carries its id for Requests() to sort by.
void CollectFrameRequests(const IRCNotifyList& node, HWND frame, std::vector<std::pair<int, Request>>& out)
{
    for (int i = 0; i < node.GetRequestCount(); ++i) {
        const IRCNotifyRequest& r = node.GetRequest(i);
        // The id stays outside the Request tuple. It depends on how many requests were made
        // before, so two runs of the same work would differ in it, while type, flags, priority and
        // numeric can be compared directly.
        if (r.m_target == frame) out.emplace_back(r.m_id, Request{r.m_type, r.m_flags, r.m_priority, r.m_numeric});
    }
    for (int i = 0; i < node.GetChildCount(); ++i) CollectFrameRequests(*node.GetChild(i), frame, out);
}

HeadlessDisplay& Screen()
{
    // There is no null check, so a headless display has to be active before a test calls this.
    return *HeadlessDisplay::Active();
}

// The first-run wizard gone through to its end without a word typed.
void FinishWizard(DialogDriver& wizard)
{
    // Three clicks on Next (page 1, 2 and 3) lead from the first page to the fourth, where Finish
    // ends the wizard. If the wizard gains or loses a page, this bound has to change with it.
    for (int page = 1; page < 4; ++page)
        wizard.Click(ID_WIZNEXT);
    wizard.Click(ID_WIZFINISH);
}

// Tests that watch start-up in progress call MakeFrame() and set g_startupDone themselves when the
// late work is to begin. Many of the others call OpenFrame() from the test bed and start from a
// frame that is ready.
class MainFrameTest : public MainFrameTestBed {
protected:
    // The frame's requests in the order they were made.
    std::vector<Request> Requests() const
    {
        std::vector<std::pair<int, Request>> found;
        CollectFrameRequests(g_networkControl->GetTree(), frameWindow, found);
        // Ids grow as requests are made, so sorting by id restores the order of creation across
        // tree nodes. A request with id 7 found on an early node and one with id 5 found on a
        // later node come out as 5, 7.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Request> requests;
        for (const auto& [id, request] : found) requests.push_back(request);
        return requests;
    }

    // A frame made while start-up is still going on.
    void MakeFrame()
    {
        // The tip and the bulletin are settled before the frame exists, because the late start-up
        // work shows the one and may ask for the other. An unexpected dialog or web request would
        // disturb tests about something else.
        Dismiss(CMainFrame::LastWelcomeTip);
        BulletinAskedForLately();
        frame = new TestFrame;
        // A failing ASSERT returns from this helper and not from the test that called it. That
        // test would run on with frame set but frameWindow not taken from it.
        ASSERT_TRUE(frame->Create());
        frameWindow = frame->m_hWnd;
        frame->SetWindowPos(nullptr, 20, 20, 600, 400, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOWNORMAL);
    }

    // The frame is the program's main window, as start-up makes it.
    struct AsMainWindow {
        // The application pointer is what leads AfxPreTranslateMessage to the frame, and with it
        // to the frame's accelerator keys. The destructor puts back null and not the former value,
        // so two of these must not be nested.
        explicit AsMainWindow(CWnd* frame) { AfxGetApp()->m_pMainWnd = frame; }
        ~AsMainWindow() { AfxGetApp()->m_pMainWnd = nullptr; }
    };

    // A screen point of the MDI client's empty background.
    POINT Background() const
    {
        RECT r;
        ::GetWindowRect(frame->m_hWndMDIClient, &r);
        // Ten pixels in from the bottom right corner: a client area ending at 620, 400 gives the
        // point 610, 390. It counts as empty background as long as a test keeps its chat windows
        // away from that corner.
        return POINT{r.right - 10, r.bottom - 10};
    }
};

TEST_F(MainFrameTest, TheOneShotWorkWaitsForStartUpAndRunsOnce)
{
    MakeFrame();
    // Several ticks of timer 1 while start-up goes on: nothing yet.
    ::Sleep(350);
    PumpPending();
    // The three checks show that ticks alone do nothing while g_startupDone is unset: the frame is
    // not done, the network control knows no main window and the frame has no subscriptions.
    EXPECT_FALSE(frame->IsStartupDone());
    EXPECT_EQ(g_networkControl->GetMainWindow(), nullptr);
    EXPECT_TRUE(Requests().empty());

    g_startupDone = 1;
    // The work begins on a tick that finds g_startupDone set, not at the assignment itself, so the
    // loop has to run before the results can be looked at.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    EXPECT_EQ(g_networkControl->GetMainWindow(), frameWindow);
    EXPECT_EQ(frame->DockingSides(), DWORD(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(CWnd::GetForegroundWindow(), frame);
    // The whole list is kept, not just its length, and compared after several more ticks. Work
    // that ran a second time would leave its subscriptions twice and show up here.
    const std::vector<Request> requests = Requests();
    ::Sleep(350);
    PumpPending();
    EXPECT_EQ(Requests(), requests);

    // After the network control's own subscriptions of the main window, the frame's, in order.
    constexpr int N = IRCNotifyRequest::matchNumeric;
    // Order counts in this list. A numeric is given where the flags hold matchNumeric and is 0
    // elsewhere. C_imServerNumeric stands here three times, once without a numeric at -10000 and
    // once each for 303 and 375, and C_imCTCPMessage twice, at 30000 and at -10000.
    const std::vector<Request> frames = {
        {C_imDisconnect::Type, 0, 20000, 0},      {C_imConnect::Type, 0, 20000, 0},        {C_imDCCOffer::Type, 0, 10000, 0},
        {C_imDCCChat::Type, 0, 10000, 0},         {C_imNick::Type, 0, 30000, 0},           {C_imCTCPMessage::Type, 0, 30000, 0},
        {C_imServerNumeric::Type, 0, -10000, 0},  {C_imServerNumeric::Type, N, 30000, 303}, {C_imServerNumeric::Type, N, 8000, 375},
        {C_imServerNotice::Type, 0, -10000, 0},   {C_imCTCPReply::Type, 0, -10000, 0},     {C_imCTCPMessage::Type, 0, -10000, 0},
        {C_imDCCResume::Type, 0, 10000, 0},       {C_imDCCAccept::Type, 0, 10000, 0},      {C_imKill::Type, 0, 30000, 0},
        {C_imInvite::Type, 0, -10000, 0},         {C_imError::Type, 0, -10000, 0},         {C_imNickMode::Type, 0, -10000, 0},
    };
    // This must be an ASSERT: with fewer requests than expected, the subtraction from end() below
    // would point before the start of the vector.
    ASSERT_GE(requests.size(), frames.size());
    EXPECT_EQ(std::vector<Request>(requests.end() - long(frames.size()), requests.end()), frames);
    // The first request overall is the network control's, which shows that the main window was
    // announced to it before the frame added its own subscriptions.
    EXPECT_EQ(requests.front(), (Request{C_imChannelJoin::Type, 0, -10000, 0}));
}

TEST_F(MainFrameTest, TheOneShotWorkRunsTheModulesStartUpFunctions)
{
    // The processor lives on this test's stack, so the global is cleared again at the end. Both it
    // and the module's function have to be in place before OpenFrame(), during which the late work
    // asks for the function.
    CommandProcessor processor;
    g_commandProcessor = &processor;
    g_state.userPrefs->GetModules()->GetModule(0)->AddFunction("UserInit");
    OpenFrame();
    // Until the interpreter runs it, the function says it was asked to run.
    bool ran = false;
    // The blank after the name is part of the search, so a function whose name merely begins with
    // UserInit would not satisfy it.
    for (const std::string& line : PaneLines(*g_state.currentOutput))
        ran = ran || line.find("the function UserInit ") != std::string::npos;
    EXPECT_TRUE(ran);
    g_commandProcessor = nullptr;
}

TEST_F(MainFrameTest, TheBarsAreMadeDockedAndGoWithTheFrame)
{
    // The timer manager is a local object that the frame's ticks reach through g_timer. The frame
    // is therefore destroyed first and the global cleared after it, before the object goes out of
    // scope.
    Timer timers;
    g_timer = &timers;
    MakeFrame();
    EXPECT_EQ(g_controlBar, nullptr);
    g_startupDone = 1;
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    ASSERT_NE(g_controlBar, nullptr);
    ASSERT_NE(g_switchBar, nullptr);
    EXPECT_EQ(g_controlBar->GetParent(), frame);
    EXPECT_EQ(g_switchBar->GetParent(), frame);
    // Button bar along the top, switch bar along the bottom, the chat windows' room between.
    CRect client, top, bottom, mdi;
    frame->GetClientRect(&client);
    // GetClientRect answers in client coordinates and GetWindowRect in screen coordinates. Without
    // this conversion the edges compared below would differ by the frame's position on the screen.
    frame->ClientToScreen(&client);
    g_controlBar->GetWindowRect(&top);
    g_switchBar->GetWindowRect(&bottom);
    ::GetWindowRect(frame->m_hWndMDIClient, &mdi);
    EXPECT_EQ(top.top, client.top);
    EXPECT_EQ(top.Height(), CControlBarWnd::Height);
    EXPECT_EQ(bottom.bottom, client.bottom);
    EXPECT_EQ(bottom.Height(), g_switchBar->GetBarHeight());
    // Equal edges mean neither a gap nor an overlap. With a client area starting at 50 and a
    // button bar 30 high, the chat windows' room has to start at exactly 80.
    EXPECT_EQ(mdi.top, top.bottom);
    EXPECT_EQ(mdi.bottom, bottom.top);
    // With no chat window open, general output goes to the button bar's pane.
    EXPECT_EQ(g_state.currentOutput, g_controlBar->GetOutputPane());

    // Destroying the frame has to clear the globals for both bars and for the current output as
    // well, or later output would go to a pane that no longer exists.
    frame->DestroyWindow();
    PumpPending();
    frame = nullptr;
    EXPECT_EQ(g_controlBar, nullptr);
    EXPECT_EQ(g_switchBar, nullptr);
    EXPECT_EQ(g_state.currentOutput, nullptr);
    g_timer = nullptr;
}

// The frame opens as the user left it: maximised or not.
class MaximisedAtStartUp : public MainFrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(MaximisedAtStartUp, FollowsTheSavedPosition)
{
    // The setting is written before the frame is made, yet the frame is expected not to be
    // maximised until the late work has run. Maximising belongs to that work and not to the
    // creation of the window.
    AfxGetApp()->WriteProfileInt("Positions", "Maximised", GetParam());
    MakeFrame();
    EXPECT_FALSE(frame->IsZoomed());
    g_startupDone = 1;
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    EXPECT_EQ(frame->IsZoomed() != FALSE, GetParam() != 0);
}

INSTANTIATE_TEST_SUITE_P(Saved, MaximisedAtStartUp, ::testing::Values(0, 1));

TEST_F(MainFrameTest, TheFramesSubscriptionsGoWithIt)
{
    OpenFrame();
    // Without this check the last one would also hold for a frame that had subscribed to nothing.
    ASSERT_FALSE(Requests().empty());
    frame->DestroyWindow();
    PumpPending();
    frame = nullptr;
    // Requests() filters by frameWindow, the handle kept from creation. The handle no longer names
    // a window here, but its value still finds requests that were left behind.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MainFrameTest, TheOneShotWorkWaitsForTheSplashWithoutHoldingUpTheLoop)
{
    Timer timers;
    g_timer = &timers;
    // The callback captures nothing, so the counter it changes needs static storage. It is set to
    // 0 separately because the initialiser runs once per process and a repeated test would start
    // from the old count.
    static int fired = 0;
    fired = 0;
    timers.AddCallback([](UINT_PTR, UINT_PTR) { ++fired; }, 100, Timer::Milliseconds);
    // A splash that stays up (it is never shown here: only its being there counts).
    auto* splash = new CLoaderWindow;
    {
        // The inner block gives the lock up right after the assignment, so it is not held while
        // the frame is made and the loop runs.
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        g_loaderWindow = splash;
    }
    MakeFrame();
    g_startupDone = 1;
    // The bars and the handler come at once (the connect button works under the splash); the rest
    // waits while the frame's clock goes on ticking.
    ASSERT_TRUE(PumpUntil([&] { return g_controlBar != nullptr; }));
    // C_imKill is the fifteenth of the frame's eighteen subscriptions, so finding it shows that
    // the handler was set up under the splash and not just begun.
    EXPECT_GT(FrameRequests(C_imKill::Type, 30000), 0);
    const int firedBefore = fired;
    // Four more firings of a 100 ms timer show that the loop is running and not blocked in a wait.
    // Counting from firedBefore leaves out the earlier ones: with 3 so far, it waits for 7.
    ASSERT_TRUE(PumpUntil([&] { return fired >= firedBefore + 4; }));
    EXPECT_FALSE(frame->IsStartupDone());

    delete splash;  // the splash has gone: it clears the global
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    EXPECT_EQ(g_networkControl->GetMainWindow(), frameWindow);
    frame->DestroyWindow();
    frame = nullptr;
    g_timer = nullptr;
}

// A dialog the user opened from the frame before the late start-up work ran (the frame disabled
// under it, as a modal dialog leaves it) keeps the front and the keyboard: the frame is not
// pulled over it.
TEST_F(MainFrameTest, TheStartUpWorkLeavesADialogOpenedMeanwhileInFront)
{
    MakeFrame();
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "Add Idiot", WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 100, 300, 200}, frame, 0));
    frame->EnableWindow(FALSE);
    dialog.SetActiveWindow();
    // This settles the starting point. If the dialog had not become active here, the check after
    // the start-up work would say nothing about who took the front.
    ASSERT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    g_startupDone = 1;
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd) << "the frame came in front of the dialog";
    // The frame is enabled before the dialog goes, the order in which a modal dialog ends: a
    // disabled owner could not take the activation back.
    frame->EnableWindow(TRUE);
    dialog.DestroyWindow();
    frame->DestroyWindow();
    frame = nullptr;
}

TEST_F(MainFrameTest, ASplashThatStaysHoldsTheWorkUpOnlyTenSeconds)
{
    auto* splash = new CLoaderWindow;
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        g_loaderWindow = splash;
    }
    MakeFrame();
    g_startupDone = 1;
    ::Sleep(350);
    PumpPending();
    EXPECT_FALSE(frame->IsStartupDone());
    // The clock is frozen at the present time, so the roughly 350 ms already waited still count.
    // Another 9000 make about 9350, under the limit of 10000, and 1100 more about 10450, over it.
    // The Sleep in between adds nothing to the frozen clock and just lets further ticks come.
    ClockForTests::Freeze(GetTickCount64());
    ClockForTests::Advance(9000);
    ::Sleep(250);
    PumpPending();
    EXPECT_FALSE(frame->IsStartupDone());
    ClockForTests::Advance(1100);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    ClockForTests::Release();
    delete splash;
}

TEST_F(MainFrameTest, UpdateCheckResultsAreShownInTheCurrentPane)
{
    // g_startupDone stays unset here: the frame answers the update message without its late work
    // having run.
    MakeFrame();
    const struct {
        WPARAM code;
        const char* shown;
    } cases[] = {
        {UpdateCheckStarted, "- Checking for newer version of software..."},
        {UpdateUpToDate, "- This version of Kestrin is up-to-date."},
        {UpdateCheckFailed, "- Update check failed. Don't worry, we'll check again in a month or so."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Emptied for each case, so that the size check below means exactly one note for this
        // code.
        notes.clear();
        frame->SendMessage(UM_UpdateCheck, c.code, 0);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(CellText(notes[0].c_str()).GetPlainText(), c.shown);
    }
    // A newer version asks whether to visit the web page.
    ExpectBox(IDNO);
    // The version travels in one number, the major part in the high word and the minor part in the
    // low word: (2 << 16) | 3 is 131075 and is shown as 2.3.
    frame->SendMessage(UM_UpdateCheck, UpdateNewerVersion, (2 << 16) | 3);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "New version available");
    EXPECT_NE(boxes.Shown()[0].text.Find("the latest version is 2.3"), -1);
}

TEST_F(MainFrameTest, TheOneShotWorkAsksForTheWebBulletin)
{
    if (!HttpServer::Available()) GTEST_SKIP() << "python3 is not installed";
    HttpServer web;
    ASSERT_TRUE(web.Start());
    web.Write("Software/Kestrin/bulletin.html", "<h1>News</h1><p>Nothing new.</p>");
    // Set before the late work starts, since the request made during that work is to go to the
    // local server. It is removed again below so that later tests do not see it.
    setenv("KESTRIN_UPDATE_SERVER", web.Address().c_str(), 1);
    MakeFrame();
    // This has to come after MakeFrame(), which marks the bulletin as asked for lately. Writing 0
    // undoes that and makes the request due.
    AfxGetApp()->WriteProfileInt("Misc", "Last Web check", 0);
    g_startupDone = 1;
    ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    ASSERT_TRUE(PumpUntil([&] { return !web.Requests().empty(); }, std::chrono::seconds(10)));
    // rfind with position 0 looks at the very start and nowhere else, so this tests a prefix. The
    // blank at its end makes sure that the path stops there.
    EXPECT_EQ(web.Requests()[0].rfind("GET /Software/Kestrin/bulletin.html ", 0), 0u) << web.Requests()[0];
    unsetenv("KESTRIN_UPDATE_SERVER");
    // The answer comes back to the loop; let it be dealt with before the frame goes.
    PumpPending();
}

TEST_F(MainFrameTest, TheFrameTicksTheTimerManager)
{
    Timer timers;
    g_timer = &timers;
    static int fired = 0;
    fired = 0;
    timers.AddCallback([](UINT_PTR, UINT_PTR) { ++fired; }, 100, Timer::Milliseconds);
    MakeFrame();
    // g_startupDone is not set in this test, so the timer manager is being ticked while start-up
    // is still going on.
    EXPECT_TRUE(PumpUntil([&] { return fired >= 3; }));
    frame->DestroyWindow();
    g_timer = nullptr;
}

TEST_F(MainFrameTest, AFirstRunAnsweredNoTwiceShowsOnlyTheLastTip)
{
    // An empty first nickname is what makes this a first run. With a nickname in the settings, the
    // start shows the tip of the day instead of the questions and the wizard.
    g_state.userPrefs->m_Nickname[0] = "";
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDNO);
    // The wizard cannot be cancelled: it is gone through to its end.
    dialogs.ExpectDialog("Initial configuration", FinishWizard);
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    // The frame is made by hand because MakeFrame() would dismiss the last welcome tip, the very
    // dialog expected here.
    frame = new TestFrame;
    ASSERT_TRUE(frame->Create());
    frameWindow = frame->m_hWnd;
    frame->ShowWindow(SW_SHOWNORMAL);
    g_startupDone = 1;
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending() == 0; }));

    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Welcome to Kestrin. But first...");
    EXPECT_EQ(shown[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    // Just the two ends of a long text are compared, the last 42 characters being two line breaks
    // and the 40 of the question. The middle can be reworded without touching this test.
    EXPECT_EQ(shown[0].text.Left(95), "Before you start filling out your settings for the program, it'll make things easier if you und");
    EXPECT_EQ(shown[0].text.Right(42), "\n\nWould you like to view the tutorial now?");
    EXPECT_EQ(shown[1].caption, "Are you an expert?");
    EXPECT_EQ(shown[1].type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_TRUE(Screen().OpenedDocuments().empty());
    // The default is also 0, so an entry that was not written passes too. Answering yes to the
    // expert question would have left 1 in each of these.
    for (const char* tip : {"61231", "61221", "61222", "61237"})
        EXPECT_EQ(AfxGetApp()->GetProfileInt(COneShotDialog::kSection, tip, 0), 0u) << tip;
    CString last;
    last.LoadString(CMainFrame::LastWelcomeTip);
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs.Dialogs()[1].Control(1004)->text, last);
}

TEST_F(MainFrameTest, AFirstRunsWizardAnswersAreSavedAtOnce)
{
    g_state.userPrefs->m_Nickname[0] = "";
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDNO);
    dialogs.ExpectDialog("Initial configuration", [](DialogDriver& d) {
        auto* wizard = static_cast<CPropertySheet*>(CWnd::FromHandle(d.Dialog()));
        d.Click(ID_WIZNEXT);
        // The field belongs to the page, which is a window of its own inside the sheet, so it
        // needs its own driver. The active page is asked for after the click on Next, since that
        // click changes it.
        DialogDriver(wizard->GetActivePage()->m_hWnd).SetText(CWelcome2::kNickname, "wizkid");
        d.Click(ID_WIZNEXT);
        d.Click(ID_WIZNEXT);
        d.Click(ID_WIZFINISH);
    });
    OpenFrame();
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(g_state.userPrefs->m_Nickname[0], "wizkid");
    EXPECT_EQ(AfxGetApp()->GetProfileString("Nicknames", "Name1"), "wizkid") << "saved before anything else can fail";
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Servers", "Port1", 0), 7000u);
}

TEST_F(MainFrameTest, AStartWithANicknameShowsTheTipOfTheDay)
{
    AfxGetApp()->WriteProfileInt(CTipOfTheDayDlg::kSection, CTipOfTheDayDlg::kEntry, 5);
    CString text;
    dialogs.ExpectDialog("Tip of the day", [&](DialogDriver& d) {
        // The text is read inside the handler, before the click on OK closes the dialog and its
        // controls are gone.
        text = d.Text(CTipOfTheDayDlg::kText);
        d.Click(CTipOfTheDayDlg::kOk);
    });
    OpenFrame();
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(text, CTipOfTheDayDlg::Tip(5));
    // The stored number names the tip to show now and is moved on for the next start: 5 is shown
    // and 6 is left behind.
    EXPECT_EQ(AfxGetApp()->GetProfileInt(CTipOfTheDayDlg::kSection, CTipOfTheDayDlg::kEntry, 0), 6u);
}

TEST_F(MainFrameTest, AFirstRunAnsweredYesOpensTheTutorialAndQuietsTheObviousTips)
{
    g_state.userPrefs->m_Nickname[0] = "";
    TempDir program;
    program.Write("Tutorial/index.html", "<!DOCTYPE html>");
    const CString savedFolder = g_programFolder;
    // The folder is given with a backslash at its end because the tutorial's relative path is
    // looked for below it. The old value is restored as soon as the frame is open.
    g_programFolder = CString((program.Path() + "\\").c_str());
    boxes.ExpectBox(IDYES);
    boxes.ExpectBox(IDYES);
    dialogs.ExpectDialog("Initial configuration", FinishWizard);
    OpenFrame();
    g_programFolder = savedFolder;
    ASSERT_EQ(Screen().OpenedDocuments().size(), 1u);
    EXPECT_NE(Screen().OpenedDocuments()[0].Find("Tutorial/index.html"), -1) << Screen().OpenedDocuments()[0];
    for (const char* tip : {"61231", "61221", "61222", "61237"})
        EXPECT_EQ(AfxGetApp()->GetProfileInt(COneShotDialog::kSection, tip, 0), 1u) << tip;
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(MainFrameTest, ATutorialThatCannotOpenSaysSo)
{
    g_state.userPrefs->m_Nickname[0] = "";
    // The answers are used in the order of the boxes: yes to the tutorial, OK to the error that
    // follows at once, no to the expert question. The error box therefore comes between the two
    // questions.
    boxes.ExpectBox(IDYES);
    boxes.ExpectBox(IDOK);
    boxes.ExpectBox(IDNO);
    Screen().SetOpenerResult(3);
    dialogs.ExpectDialog("Initial configuration", FinishWizard);
    OpenFrame();
    Screen().SetOpenerResult(0);
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].caption, "URL Error");
    // The mask keeps the icon bits and drops the rest, so the box's buttons are not part of this
    // check.
    EXPECT_EQ(shown[1].type & MB_ICONMASK, UINT(MB_ICONWARNING));
    EXPECT_EQ(shown[1].text,
              "There was a problem opening the tutorial.\n\nCheck your web browser is set up correctly; you should be able "
              "to type a URL into the Run box (from the Windows Start menu) and have it load.\n\nYou can view the tutorial "
              "any time; see Help within the program.");
}

TEST_F(MainFrameTest, ClosingWhileDisconnectedSendsNothingAndSilencesTheSounds)
{
    OpenFrame();
    ConnectToServer();
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(frameWindow));
    PumpPending();
    // A connection exists, but g_state.connected is still 0 because no welcome came. The server
    // has the two registration lines and no QUIT, so it is that flag that decides, not the open
    // socket.
    EXPECT_EQ(server.Lines().size(), 2u);
    g_soundSystem->Play("Disconnect");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(MainFrameTest, ClosingWhileConnectedSaysQuitWithTheQuitMessage)
{
    OpenFrame();
    ConnectToServer();
    // The flag is set by hand in place of a server's welcome; it is what makes closing the window
    // send the quit message.
    g_state.connected = 1;
    g_state.userPrefs->m_QuitMessage = "Off to fly kites";
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(SentAfterRegistration(1), (std::vector<std::string>{"QUIT :Off to fly kites"}));
}

TEST_F(MainFrameTest, FunctionKeysRunTheirKeyLines)
{
    OpenFrame();
    AsMainWindow main(frame);
    frame->SetFocus();
    for (UINT key : {VK_F7, VK_F2, VK_F12}) {
        Screen().Key(key);
        MSG msg;
        // Messages go through AfxPreTranslateMessage first, where accelerators are found, and are
        // dispatched when it did not use them. A plain dispatch loop would pass the function keys
        // by.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    }
    EXPECT_EQ(frame->keyLines, (std::vector<std::string>{"/KeyF7", "/KeyF2", "/KeyF12"}));
}

TEST_F(MainFrameTest, TheKeyNumberIsTheCommandLessItsBase)
{
    // The base is 32770: 32772 gives 2, 32777 gives 7 and 32782 gives 12. The next command, 32783,
    // would be key 13, which is refused with a box and an empty line.
    EXPECT_EQ(CMainFrame::FunctionKeyLine(32772), "/KeyF2");
    EXPECT_EQ(CMainFrame::FunctionKeyLine(32777), "/KeyF7");
    EXPECT_EQ(CMainFrame::FunctionKeyLine(32782), "/KeyF12");
    boxes.ExpectBox(IDOK);
    EXPECT_EQ(CMainFrame::FunctionKeyLine(32783), "");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("MainFrm"), -1);
}

TEST_F(MainFrameTest, CopyingAndPastingStillReachTheEditWithTheFocus)
{
    OpenFrame();
    AsMainWindow main(frame);
    CEdit edit;
    // The edit is a child of the frame, so its keys pass the frame's accelerators on their way.
    // The test shows that Ctrl+C and Shift+Insert end up in the edit all the same.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 20}, frame, 77));
    edit.SetWindowText("kites");
    edit.SetSel(0, -1);
    edit.SetFocus();
    auto run = [] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    Screen().KeyDown(VK_CONTROL);
    Screen().Key('C');
    Screen().KeyUp(VK_CONTROL);
    run();
    EXPECT_EQ(Screen().GetClipboardText(), std::optional<std::string>("kites"));
    // The caret is put behind the five letters with nothing selected. With the old selection still
    // standing, the paste would replace the word and leave "kites" instead of "kiteskites".
    edit.SetSel(5, 5);
    Screen().KeyDown(VK_SHIFT);
    Screen().Key(VK_INSERT);
    Screen().KeyUp(VK_SHIFT);
    run();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "kiteskites");
    edit.DestroyWindow();
}

TEST_F(MainFrameTest, ARightClickOnTheEmptyBackgroundOpensTheBackgroundMenu)
{
    OpenFrame();
    AsMainWindow main(frame);
    UserMenu* background = g_state.userPrefs->GetUserMenu(UserMenu::Background);
    background->AppendItem();
    background->Name(0) = "Wave";
    background->Function(0) = "/me waves";
    // The confirmation makes the choice visible as a box, and the answer IDNO keeps the command
    // itself from being carried out.
    background->Confirm(0) = 1;
    // A chat window over part of the background.
    auto* chat = new CMDIChildWnd;
    ASSERT_TRUE(chat->Create(nullptr, "#kestrin", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 150}, frame));
    PumpPending();
    RECT inside;
    chat->GetWindowRect(&inside);
    // The point lies 100 pixels inside the chat window, which covers 200 by 150. A right click
    // there belongs to that window, so no background menu may appear.
    Screen().Click(POINT{inside.left + 100, inside.top + 100}, 1);
    PumpPending();
    EXPECT_TRUE(dialogs.Menus().empty());

    dialogs.ExpectMenuItem("Wave");
    boxes.ExpectBox(IDNO);
    Screen().Click(Background(), 1);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Shown().size() == 1; }));
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    EXPECT_EQ(dialogs.Menus()[0].point.x, Background().x);
    EXPECT_EQ(boxes.Shown()[0].caption, "Menu confirmation");
    EXPECT_EQ(g_menuTargetNick, "");
    EXPECT_EQ(g_menuTargetChannel, "");
    // A mouse capture left behind would send later clicks to the wrong window.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(MainFrameTest, TheUserMenusOwnTheirFourHundredCommandsAndNoMore)
{
    OpenFrame();
    UserMenu* both = g_state.userPrefs->GetUserMenu(UserMenu::Both);
    // The menu is filled to the full size of its block, so that its last possible item exists and
    // LastUserMenuCommand has something to stand for.
    for (int i = 0; i < UserMenu::IdBlock; ++i) both->AppendItem();
    both->Name(UserMenu::IdBlock - 1) = "Last";
    both->Confirm(UserMenu::IdBlock - 1) = 1;
    boxes.ExpectBox(IDNO);
    frame->SendMessage(WM_COMMAND, CMainFrame::LastUserMenuCommand);
    // The command one past the end must do nothing. The single box counted below comes from the
    // command before it.
    frame->SendMessage(WM_COMMAND, CMainFrame::LastUserMenuCommand + 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("the Last menu command"), -1);
}

}  // namespace
