// The splash on its loader thread: status texts and pictures handed over from this thread, the
// strip of slots moving with the (driven) clock, closing, the loading time, and the windows of
// the program that it brings in front of itself.
#include "core/LoaderThread.h"
#include "core/LoaderWindow.h"

#include "Framework.h"
#include "base/Clock.h"
#include "base/SingleLock.h"
#include "support/HeadlessBoxes.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr ULONGLONG kFrame = 300;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 48 x 48 picture of one colour.
std::unique_ptr<RawBitmap> Solid(BYTE red, BYTE green, BYTE blue)
{
    auto picture = std::make_unique<RawBitmap>(48, 48, TRUE);
    BYTE* bits = picture->DetachBits();
    for (int i = 0; i < 48 * 48; ++i) {
        bits[3 * i] = blue;
        bits[3 * i + 1] = green;
        bits[3 * i + 2] = red;
    }
    return picture;
}

BYTE Paled(BYTE b, int age)
{
    return BYTE((681 - age) * b / 256 + (age + 86) % 256);
}

class LoaderWindowTest : public ::testing::Test {
protected:
    LoaderWindowTest()
    {
        m_app.SetRegistryKey("Orvanne");
        ClockForTests::Freeze(1000000);
    }
    ~LoaderWindowTest() override
    {
        CLoaderThread::Finish();
        ClockForTests::Release();
        PumpPending();
    }

    // Pictures announced in the settings: the strip then waits for the first one.
    void Expect(int plugIns, int modules)
    {
        m_app.WriteProfileInt("SC Plug-ins", "Count", plugIns);
        m_app.WriteProfileInt("Modules", "Count", modules);
    }

    static void StartSplash()
    {
        ASSERT_TRUE(CLoaderThread::Start());
        ASSERT_TRUE(CLoaderWindow::IsSplashOpen());
    }

    static HWND Splash()
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        return g_loaderWindow != nullptr ? g_loaderWindow->m_hWnd : nullptr;
    }

    static CLoaderWindow::State State()
    {
        CLoaderWindow::State state;
        CLoaderWindow::GetState(state);
        return state;
    }

    // Runs this thread's messages for a while, for things that must not happen.
    static void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    }

    // Lets one frame's time pass and waits until the strip has moved (or the splash closed).
    static bool NextFrame()
    {
        const int before = State().nextPicture;
        ClockForTests::Advance(kFrame);
        return PumpUntil([&] { return !CLoaderWindow::IsSplashOpen() || State().nextPicture > before; });
    }

    static COLORREF SlotPixel(int slot)
    {
        return HeadlessDisplay::Active()->Snapshot(Splash()).GetPixel(slot * 69 + 24, 380);
    }

    // Waits until the splash shows `colour` in the slot.
    static bool SlotShows(int slot, COLORREF colour)
    {
        const bool shown = PumpUntil([&] { return SlotPixel(slot) == colour; }, std::chrono::seconds(5));
        if (!shown)
            ADD_FAILURE() << "slot " << slot << " shows " << std::hex << SlotPixel(slot) << ", not " << colour;
        return shown;
    }

    // The place in the z-order of the top-level windows, 0 at the top.
    static int Depth(HWND window)
    {
        int depth = 0;
        for (HWND w = ::GetWindow(window, GW_HWNDFIRST); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT), ++depth) {
            if (w == window)
                return depth;
        }
        return -1;
    }

    int LoadingTime() { return int(m_app.GetProfileInt("misc", "Loading time", -1)); }

    // Drives the strip until the splash has gone (at most `frames` frames).
    static bool RunUntilClosed(int frames = 40)
    {
        for (int i = 0; i < frames && CLoaderWindow::IsSplashOpen(); ++i) {
            if (!NextFrame())
                return false;
        }
        return !CLoaderWindow::IsSplashOpen();
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessBoxes m_boxes;
    LoopTicker m_ticker;
};

TEST_F(LoaderWindowTest, StatusTextsReachTheWindow)
{
    StartSplash();
    const HWND splash = Splash();
    CString title;
    CWnd::FromHandle(splash)->GetWindowText(title);
    EXPECT_EQ(title, "Loading screen for Kestrin");
    CRect rect;
    ::GetWindowRect(splash, &rect);
    EXPECT_EQ(rect, CRect(212, 174, 812, 594));  // centred on the 1024 x 768 screen
    EXPECT_TRUE(::IsWindowVisible(splash));
    EXPECT_TRUE(GetWindowExStyle(splash) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(State().status, "Starting up the system...");

    const RECT line{292, 244, 600, 292};
    auto ink = [&] {
        const Surface shot = HeadlessDisplay::Active()->Snapshot(splash);
        int n = 0;
        for (int y = line.top; y < line.bottom; ++y)
            for (int x = line.left; x < line.right; ++x)
                n += !shot.IsEmpty() && shot.GetPixel(x, y) == RGB(0, 0, 0);
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return ink() > 50; }));
    const int starting = ink();

    for (const char* text : {"Loading settings...", "Kestrin v1.51 coming right up...", "Ok"}) {
        CLoaderWindow::SetStatus(text);
        EXPECT_EQ(State().status, text);
    }
    // The short text replaces the long one on the screen.
    ASSERT_TRUE(PumpUntil([&] { return ink() > 0 && ink() < starting / 4; }));
}

TEST_F(LoaderWindowTest, PicturesFillTheSlotsInTurnAndPaleAsNewerOnesFollow)
{
    Expect(2, 6);
    StartSplash();
    // Announced pictures are awaited: nothing moves before the first one.
    ClockForTests::Advance(3 * kFrame);
    Settle();
    EXPECT_EQ(State().nextPicture, 0);

    std::vector<std::unique_ptr<RawBitmap>> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(Solid(BYTE(20 + 25 * i), BYTE(200 - 20 * i), BYTE(7 * i)));
    CLoaderWindow::AddPicture("Fractal", "Orvanne", "(c)", pictures[0].get());
    // The first picture goes up at once.
    ASSERT_TRUE(PumpUntil([] { return State().nextPicture == 1; }));
    for (int i = 1; i < 8; ++i)
        CLoaderWindow::AddModulePicture("Module", "", "", pictures[std::size_t(i)].get());
    CLoaderWindow::AddModulePicture("No picture", "", "", nullptr);
    EXPECT_EQ(State().pictures, 8);
    for (int i = 1; i < 8; ++i)
        ASSERT_TRUE(NextFrame());
    EXPECT_EQ(State().nextPicture, 8);

    // The newest six as they are; the one before them paler (age 510), the oldest palest (595).
    for (int slot = 2; slot < 8; ++slot)
        EXPECT_TRUE(SlotShows(slot, RGB(20 + 25 * slot, 200 - 20 * slot, 7 * slot)));
    EXPECT_TRUE(SlotShows(1, RGB(Paled(45, 510), Paled(180, 510), Paled(7, 510))));
    EXPECT_TRUE(SlotShows(0, RGB(Paled(20, 595), Paled(200, 595), Paled(0, 595))));
    EXPECT_EQ(Paled(0, 510), 84);
    EXPECT_EQ(Paled(255, 595), 254);
    // No settings loaded yet: with every picture shown the strip waits.
    ClockForTests::Advance(kFrame);
    Settle();
    EXPECT_EQ(State().nextPicture, 8);
    EXPECT_TRUE(SlotShows(8, kWhite));
}

TEST_F(LoaderWindowTest, APictureOfAnotherSizeOrDepthFitsTheSlot)
{
    StartSplash();
    RawBitmap small(10, 60, FALSE);  // 8-bit, the built-in ramp; index 0 is its first colour
    std::fill_n(small.DetachBits(), small.GetStride() * 60, BYTE(0));
    const RGBQUAD c = small.GetColours()[0];
    CLoaderWindow::AddPicture("Odd", "", "", &small);
    CLoaderWindow::AddPicture("None", "", "", nullptr);
    EXPECT_EQ(State().pictures, 2);
    ASSERT_TRUE(PumpUntil([] { return State().nextPicture == 1; }));
    const HWND splash = Splash();
    ASSERT_TRUE(PumpUntil([&] {
        return HeadlessDisplay::Active()->Snapshot(splash).GetPixel(5, 360) == RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }));
    EXPECT_EQ(HeadlessDisplay::Active()->Snapshot(splash).GetPixel(30, 360), kWhite);  // beyond its 10 columns
    ASSERT_TRUE(NextFrame());
    EXPECT_TRUE(SlotShows(1, kWhite));
}

TEST_F(LoaderWindowTest, WithoutPicturesTheStripRunsAtOnceAndWhitensOnceSettingsAreLoaded)
{
    StartSplash();
    ClockForTests::Advance(kFrame);
    Settle();
    EXPECT_EQ(State().nextPicture, 0);
    CLoaderWindow::SetSettingsLoaded();
    ASSERT_TRUE(NextFrame());
    ASSERT_TRUE(NextFrame());
    EXPECT_EQ(State().nextPicture, 2);
    EXPECT_TRUE(SlotShows(0, kWhite));

    // Measured from the start of the strip, when the splash came up: one frame waiting for the
    // settings, ten moves, and the frame that closed it.
    CLoaderWindow::Close();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(LoadingTime(), int(12 * kFrame));
}

TEST_F(LoaderWindowTest, ClosesOnlyWhenEveryPictureAndNineFramesMoreHaveBeenShown)
{
    Expect(1, 1);
    StartSplash();
    CLoaderWindow::Close();  // start-up may be over before the pictures have been shown
    EXPECT_TRUE(PumpUntil([] { return State().closeRequested == 1; }));
    ClockForTests::Advance(kFrame);
    auto first = Solid(255, 0, 0), second = Solid(0, 0, 255);
    CLoaderWindow::AddPicture("One", "", "", first.get());
    CLoaderWindow::AddPicture("Two", "", "", second.get());
    CLoaderWindow::SetSettingsLoaded();
    ASSERT_TRUE(PumpUntil([] { return State().nextPicture == 1; }));
    ASSERT_TRUE(NextFrame());  // the last picture
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(NextFrame());
        ASSERT_TRUE(CLoaderWindow::IsSplashOpen()) << "closed after " << i + 1 << " more frames";
    }
    EXPECT_EQ(State().nextPicture, 11);
    ASSERT_TRUE(RunUntilClosed(3));
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        EXPECT_EQ(g_loaderWindow, nullptr);
    }
    EXPECT_FALSE(CLoaderWindow::IsSplashOpen());
    // From the first picture: twelve moves of the strip, and the frame that closed it.
    EXPECT_EQ(LoadingTime(), int(12 * kFrame));
    // Calls after the end go nowhere.
    CLoaderWindow::SetStatus("late");
    CLoaderWindow::AddPicture("late", "", "", first.get());
    CLoaderWindow::Close();
    CLoaderWindow::State state;
    EXPECT_FALSE(CLoaderWindow::GetState(state));
}

TEST_F(LoaderWindowTest, AnExitBeforeTheEndTakesTheSplashDownWithoutALoadingTime)
{
    StartSplash();
    CLoaderWindow::SetSettingsLoaded();
    ASSERT_TRUE(NextFrame());
    CLoaderThread::Finish();
    EXPECT_FALSE(CLoaderWindow::IsSplashOpen());
    EXPECT_EQ(g_loaderThread, nullptr);
    EXPECT_EQ(LoadingTime(), -1);
}

// Windows of the program below the splash are brought up in front of it, from the splash's
// thread by a request posted to theirs.
class RaisedWindowTest : public LoaderWindowTest {
protected:
    // A visible top-level window of this thread, put below the splash.
    static void PutBelowSplash(HWND window)
    {
        ::SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_GT(Depth(window), Depth(Splash()));
    }
};

TEST_F(RaisedWindowTest, TheMainFrameComesToTheFrontAndLoadingIsNotInterrupted)
{
    StartSplash();
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW, CRect(10, 10, 610, 410)));
    CLoaderWindow::SetMainWindow(frame->m_hWnd);
    frame->ShowWindow(SW_SHOWNA);
    PutBelowSplash(frame->m_hWnd);

    EXPECT_TRUE(PumpUntil([&] { return Depth(frame->m_hWnd) < Depth(Splash()); }));
    EXPECT_EQ(State().interrupted, 0);
    CLoaderWindow::SetSettingsLoaded();
    CLoaderWindow::Close();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_GT(LoadingTime(), 0);
    frame->DestroyWindow();
}

TEST_F(RaisedWindowTest, WindowsPutBelowTheSplashAgainComeUpAgainInTheirOrder)
{
    StartSplash();
    auto show = [](const char* title) {
        CFrameWnd* window = new CFrameWnd;
        EXPECT_TRUE(window->Create(nullptr, title, WS_OVERLAPPEDWINDOW, CRect(10, 10, 610, 410)));
        window->ShowWindow(SW_SHOWNA);
        return window;
    };
    CFrameWnd* frame = show("Kestrin");
    CLoaderWindow::SetMainWindow(frame->m_hWnd);
    CFrameWnd* box = show("A start-up box");
    // Twice: the second time as after a click on the splash, which puts it over both again.
    for (int round = 0; round < 2; ++round) {
        PutBelowSplash(box->m_hWnd);
        PutBelowSplash(frame->m_hWnd);
        ASSERT_LT(Depth(box->m_hWnd), Depth(frame->m_hWnd));
        EXPECT_TRUE(PumpUntil([&] { return Depth(frame->m_hWnd) < Depth(Splash()) && Depth(box->m_hWnd) < Depth(Splash()); }))
            << "round " << round;
        // The box stays over the frame it came with.
        EXPECT_LT(Depth(box->m_hWnd), Depth(frame->m_hWnd)) << "round " << round;
    }
    box->DestroyWindow();
    frame->DestroyWindow();
}

struct BoxWatch {
    HWND box = nullptr;
    bool raised = false;
    bool interrupted = false;
    int ticks = 0;
};
BoxWatch s_watch;

// From a timer while the box runs: put the box below the splash once, then wait for it to
// come back up before answering it.
void WatchBox(HWND owner, UINT, UINT_PTR id, DWORD)
{
    if (s_watch.box == nullptr) {
        s_watch.box = GetActiveWindow();
        if (s_watch.box != nullptr)
            ::SetWindowPos(s_watch.box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    HWND splash = nullptr;
    {
        CSingleLock lock(&g_loaderWindowLock, TRUE);
        splash = g_loaderWindow != nullptr ? g_loaderWindow->m_hWnd : nullptr;
    }
    CLoaderWindow::State state;
    CLoaderWindow::GetState(state);
    auto depth = [](HWND window) {
        int d = 0;
        for (HWND w = ::GetWindow(window, GW_HWNDFIRST); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT), ++d)
            if (w == window) return d;
        return -1;
    };
    s_watch.raised = depth(s_watch.box) < depth(splash);
    s_watch.interrupted = state.interrupted != 0;
    if ((s_watch.raised && s_watch.interrupted) || ++s_watch.ticks > 500) {
        KillTimer(owner, id);
        ::PostMessage(s_watch.box, WM_COMMAND, IDOK, 0);
    }
}

TEST_F(RaisedWindowTest, AMessageBoxComesToTheFrontAndLoadingCountsAsInterrupted)
{
    SetModalInteractive(true);
    StartSplash();
    s_watch = BoxWatch{};
    m_ticker.SetTimer(7, 10, &WatchBox);
    EXPECT_EQ(MessageBox(nullptr, "Something needs saying.", "Kestrin", MB_OK), IDOK);
    SetModalInteractive(false);
    EXPECT_TRUE(s_watch.raised);
    EXPECT_TRUE(s_watch.interrupted);

    CLoaderWindow::SetSettingsLoaded();
    CLoaderWindow::Close();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(LoadingTime(), -1);
}

}  // namespace
