/*
 * Runs the application object's start-up and exit against temporary settings, a temporary home
 * folder and recorded message boxes. A test typically stores some values, calls InitInstance,
 * looks at the global objects it made, and leaves through End, which closes the main window and
 * runs ExitInstance. Tests of what is saved then drop the settings held in memory and read the
 * files again. Failures are forced by switches on a derived application or by a broken settings
 * folder, and timing is driven by a frozen clock. The objects live in globals, so the fixture
 * resets the start-up flags and puts the program folder back around each test.
 */
#include "base/Clock.h"
#include "base/File.h"
#include "base/FileSystem.h"
#include "base/Registry.h"
#include "base/RegistryStore.h"
#include "core/GlobalState.h"
#include "core/LoaderThread.h"
#include "core/LoaderWindow.h"
#include "core/MainFrm.h"
#include "core/PlumwickApp.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "gfx/Palette.h"
#include "media/NullAudio.h"
#include "schemes/SchemeManager.h"
#include "schemes/SoundSystem.h"
#include "script/Tokeniser.h"
#include "script/FilePlayer.h"
#include "script/ScriptFiles.h"
#include "script/SystemVariables.h"
#include "support/HeadlessBoxes.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "gfx/Rect.h"
#include "ui/FrameWnd.h"
#include "ui/MessageBox.h"
#include "ui/MessageLoop.h"
#include "windows/BitmapSet.h"
#include "windows/GlobalPalette.h"
#include "windows/MotdList.h"

#include "script/ScriptEventWnd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT KeyF1 = 0x70;

// Each switch makes one start-up step fail or swaps it for a simple one; left off, the real step
// runs. They have to be set before InitInstance, which is where the steps are taken.
class TestApp : public CPlumwickApp {
public:
    bool failMove = false;
    bool failSockets = false;
    bool makeFrame = false;
    std::vector<std::pair<DWORD_PTR, UINT>> help;

protected:
    BOOL MoveRegistryData() override { return failMove ? FALSE : CPlumwickApp::MoveRegistryData(); }
    BOOL StartSockets() override { return failSockets ? FALSE : CPlumwickApp::StartSockets(); }
    // A stand-in main frame, so that start-up runs to its end.
    BOOL CreateMainFrame() override
    {
        if (!makeFrame) return CPlumwickApp::CreateMainFrame();
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW, CRect(10, 10, 610, 410))) return FALSE;
        m_pMainWnd = frame;
        return TRUE;
    }
    void OpenHelp(DWORD_PTR data, UINT command) override
    {
        // Recorded and then passed on, so a test can compare the request itself and also the
        // document the display was told to open.
        help.emplace_back(data, command);
        CPlumwickApp::OpenHelp(data, command);
    }

public:
    // Leaves as the program does: the main window closes, then exit takes the objects down.
    int End()
    {
        // There is no main window when start-up failed early, so End also works after an
        // InitInstance that returned FALSE.
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
        // The main window's end asked the loop to stop; there is no loop here.
        MSG msg;
        // The filter takes out the quit message alone and leaves the rest of the queue as it is.
        // Left there, it would end the next message loop run on this thread.
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // The result is the program's exit status, which the failed-save test compares with 0 and
        // 1.
        return ExitInstance();
    }
};

class PlumwickAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.MakeCurrent();
        // The space in the name matters to the help test, which expects it as %20 in the opened
        // address.
        m_dir.MakeFolder("Kestrin Home");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* home = std::getenv("KESTRIN_HOME")) m_savedHome = home;
        setenv("KESTRIN_HOME", (m_dir / "Kestrin Home").c_str(), 1);
        m_savedFolder = g_programFolder;
        g_initialisationFailed = 0;
        g_startupDone = 0;
    }

    void TearDown() override
    {
        // An empty saved value stands for a variable that was not set, so it is removed instead of
        // being set to nothing.
        if (m_savedHome.empty())
            unsetenv("KESTRIN_HOME");
        else
            setenv("KESTRIN_HOME", m_savedHome.c_str(), 1);
        g_programFolder = m_savedFolder;
        g_initialisationFailed = 0;
        ClockForTests::Release();
    }

    // Opens the key and never creates it, so asking whether it exists does not change the answer.
    static bool KeyExists(const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    static void SetString(const char* path, const char* name, const char* text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // REG_SZ data includes its terminating NUL, hence the one added to the length.
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
        RegCloseKey(key);
    }

    // Holds both before these objects are made and after exit has deleted them and cleared their
    // pointers. The timer is left out on purpose: it already exists when the sockets fail, so
    // tests check it on their own.
    static void ExpectNothingCreated()
    {
        EXPECT_EQ(g_globalPalette, nullptr);
        EXPECT_EQ(g_schemeManager, nullptr);
        EXPECT_EQ(g_systemVariables, nullptr);
        EXPECT_EQ(g_state.userPrefs, nullptr);
        EXPECT_EQ(g_soundSystem, nullptr);
        EXPECT_EQ(g_scriptFiles, nullptr);
        EXPECT_EQ(g_filePlayer, nullptr);
        EXPECT_EQ(g_motdList, nullptr);
    }

    static void SetInt(const char* path, const char* name, DWORD value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }

    // What the next run of the program reads: the settings as the files hold them.
    static void Restart()
    {
        // The flush has to come first, since the reset forgets the settings in memory and the next
        // read goes to the files.
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    // Offers every message waiting for this thread to the application, as its loop would.
    static void Deliver(TestApp& app)
    {
        MSG msg;
        // Runs until the queue is empty, so messages posted while handling earlier ones are
        // delivered too. As in a real loop, a message that PreTranslateMessage takes is not
        // dispatched.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app.PreTranslateMessage(&msg)) DispatchMessage(&msg);
        }
    }

    // A program folder whose help holds its contents page, as start-up would set it.
    void UseHelpFolder()
    {
        m_dir.Write("Kestrin Home/help/index.html", "<!DOCTYPE html>");
        // The help tests never call InitInstance, so the folder is set by hand, ending in the one
        // backslash that start-up would give it. TearDown puts the old value back.
        g_programFolder = CString((m_dir.Path() + "/Kestrin Home\\").c_str());
    }

    // Hands the key's release straight to the application instead of posting it, then delivers
    // whatever that left in the queue, so the help request is complete on return.
    static void PressF1(TestApp& app)
    {
        MSG msg{};
        msg.message = WM_KEYUP;
        msg.wParam = KeyF1;
        msg.lParam = 0xC03B0001;
        if (!app.PreTranslateMessage(&msg)) DispatchMessage(&msg);
        Deliver(app);
    }

    // Members are destroyed in reverse order, so the temporary settings are there before the other
    // members and outlast them.
    TempConfig m_config;
    TempDir m_dir;
    HeadlessBoxes m_boxes;
    std::string m_savedHome;
    CString m_savedFolder;
};

TEST_F(PlumwickAppTest, StartsWithAnEmptyConfigShowsTheFrameAndSavesOnExit)
{
    {
        TestApp app;
        EXPECT_TRUE(app.InitInstance());
        ASSERT_NE(g_state.userPrefs, nullptr);
        EXPECT_EQ(g_state.userPrefs->m_FontName, "Fixedsys");
        EXPECT_NE(g_timer, nullptr);
        EXPECT_NE(g_scriptFiles, nullptr);
        EXPECT_NE(g_filePlayer, nullptr);
        EXPECT_EQ(g_startupDone, 1);
        // The main frame, placed where a first run puts it, titled with the program's name.
        ASSERT_NE(g_mainFrame, nullptr);
        EXPECT_EQ(app.m_pMainWnd, g_mainFrame);
        EXPECT_TRUE(g_mainFrame->IsWindowVisible());
        RECT r;
        g_mainFrame->GetWindowRect(&r);
        // With no stored position the frame is 600 wide and 400 high, and the saved width read
        // back at the end is the same 610 - 10.
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 10, 610, 410}));
        CString title;
        g_mainFrame->GetWindowText(title);
        EXPECT_EQ(title, "Kestrin");
        // The splash came up and is taken down by the exit, which did not wait for it.
        CLoaderWindow::State splash;
        ASSERT_TRUE(CLoaderWindow::GetState(splash));
        EXPECT_EQ(splash.status, "Kestrin v1.51 coming right up...");
        app.End();
        EXPECT_FALSE(CLoaderWindow::IsSplashOpen());
        EXPECT_EQ(g_loaderThread, nullptr);
        ExpectNothingCreated();
        EXPECT_EQ(g_timer, nullptr);
        EXPECT_EQ(g_mainFrame, nullptr);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
    ASSERT_TRUE(RegistryStore::FlushAll());
    RegistryStore::ResetForTests();
    // A plain application object with the same name and company key finds the same settings,
    // without running any of the program's own start-up.
    CWinApp reader("Kestrin");
    reader.SetRegistryKey("Orvanne");
    EXPECT_EQ(reader.GetProfileString("Colours", "Font name"), "Fixedsys");
    EXPECT_FALSE(reader.GetProfileString("Your info", "Username").IsEmpty());
    EXPECT_EQ(reader.GetProfileInt("Positions", "Width", 0), 600u);
}

TEST_F(PlumwickAppTest, StartUpMakesTheHiddenScriptEventWindowAndExitTakesItDown)
{
    {
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(ScriptEventWindow, nullptr);
        // An MDI child's parent is the client area, and the client area's parent is the frame,
        // hence the two steps.
        EXPECT_EQ(ScriptEventWindow->GetParent()->GetParent(), g_mainFrame);
        EXPECT_FALSE(ScriptEventWindow->IsWindowVisible());
        EXPECT_NE(g_mainFrame->MDIGetActive(), ScriptEventWindow);
        app.End();
    }
    EXPECT_EQ(ScriptEventWindow, nullptr);
}

TEST_F(PlumwickAppTest, TheFrameOpensWhereItWasLeft)
{
    const char* positions = "Software\\Orvanne\\Kestrin\\Positions";
    SetInt(positions, "Left", 40);
    SetInt(positions, "Top", 30);
    SetInt(positions, "Width", 700);
    SetInt(positions, "Height", 500);
    {
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        RECT r;
        g_mainFrame->GetWindowRect(&r);
        // Width and height are stored, not the far corner: 40 + 700 gives 740 and 30 + 500 gives
        // 530.
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{40, 30, 740, 530}));
        // Maximised when the program ends, it keeps the place it is restored to.
        g_mainFrame->MoveWindow(60, 70, 640, 480);
        // The maximised window covers another area, yet 60, 70, 640 and 480 must be saved, with
        // the maximised state as a value of its own. Saving the current rectangle would lose the
        // place to restore to.
        g_mainFrame->ShowWindow(SW_MAXIMIZE);
        app.End();
    }
    Restart();
    CWinApp reader("Kestrin");
    reader.SetRegistryKey("Orvanne");
    EXPECT_EQ((std::vector<UINT>{reader.GetProfileInt("Positions", "Left", 0), reader.GetProfileInt("Positions", "Top", 0),
                                 reader.GetProfileInt("Positions", "Width", 0), reader.GetProfileInt("Positions", "Height", 0),
                                 reader.GetProfileInt("Positions", "Maximised", 0)}),
              (std::vector<UINT>{60, 70, 640, 480, 1}));
}

TEST_F(PlumwickAppTest, StartUpMakesThePaletteSchemesVariablesAndSounds)
{
    // The event sound for "Connect" as the sounds page would have left it.
    SetInt("Software\\Orvanne\\Kestrin\\Sounds", "BuiltInEnabled", 1);
    // The event's index is part of the value's name, padded to eight digits. Index 9 is "Connect",
    // as playing that name below shows.
    SetInt("Software\\Orvanne\\Kestrin\\Sounds", "00000009ResourceNum", 6);
    // Chosen before start-up so that the sounds play into this recorder; Clear drops what earlier
    // tests may have played.
    auto& audio = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    audio.Clear();
    // The shared bitmaps come with the global state, before the application.
    ASSERT_NE(g_state.bitmaps, nullptr);

    TestApp app;
    app.InitInstance();
    // Scripts know the command words of the processor made at start-up.
    ASSERT_NE(g_isCommandWord, nullptr);
    // The hook must be set by start-up and must tell real command words from unknown ones, so one
    // of each is tried.
    EXPECT_TRUE(g_isCommandWord("msg"));
    EXPECT_FALSE(g_isCommandWord("frobnicate"));
    ASSERT_NE(g_globalPalette, nullptr);
    PALETTEENTRY first{}, last{};
    ASSERT_EQ(g_globalPalette->GetPaletteEntries(0, 1, &first), 1u);
    // Index 255 can be read, so the palette holds at least 256 entries; its two ends are
    // near-white and black.
    ASSERT_EQ(g_globalPalette->GetPaletteEntries(255, 1, &last), 1u);
    EXPECT_EQ(RGB(first.peRed, first.peGreen, first.peBlue), RGB(252, 252, 252));
    EXPECT_EQ(RGB(last.peRed, last.peGreen, last.peBlue), RGB(0, 0, 0));
    ASSERT_NE(g_schemeManager, nullptr);
    EXPECT_EQ(g_schemeManager->GetCount(), 1);   // the built-in scheme only
    ASSERT_NE(g_systemVariables, nullptr);
    EXPECT_EQ(g_systemVariables->FindIndex("sNorC"), 43);
    EXPECT_GT(g_state.bitmaps->Get("PW-Chan")->GetWidth(), 0);
    ASSERT_NE(g_soundSystem, nullptr);
    g_soundSystem->Play("Connect");
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_EQ(audio.Played()[0].name, "#5129");   // "Electronic ring"

    app.End();
    ExpectNothingCreated();
    // The shared bitmaps belong to the global state, so exit must leave them while it deletes the
    // objects made by start-up.
    EXPECT_NE(g_state.bitmaps, nullptr);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(PlumwickAppTest, SchemeListAndSoundsAreSavedAtExitAndReadAtTheNextStart)
{
    CString stored;
    {
        TestApp app;
        app.InitInstance();
        ASSERT_TRUE(g_schemeManager->CreateNew(g_programFolder + "Night.KestrinScheme"));
        // Index 0 is the built-in scheme, so the new one is at 1. Its path is copied because the
        // manager is gone once the application has ended.
        stored = g_schemeManager->GetPath(1);
        g_soundSystem->SetFolder("tunes");
        g_soundSystem->SetEventBuiltIn(9, 6);
        app.End();
    }
    Restart();

    TestApp app;
    app.InitInstance();
    ASSERT_NE(g_schemeManager, nullptr);
    ASSERT_EQ(g_schemeManager->GetCount(), 2);
    EXPECT_EQ(g_schemeManager->GetPath(1), stored);
    EXPECT_EQ(g_schemeManager->GetDisplayName(1), "Night");
    ASSERT_NE(g_soundSystem, nullptr);
    EXPECT_EQ(g_soundSystem->GetFolder(), "tunes");
    // Starts at a value that cannot match, so a call that left the number unset would fail the
    // comparison below.
    int number = -1;
    EXPECT_TRUE(g_soundSystem->GetEventBuiltIn(9, number));
    EXPECT_EQ(number, 6);
    app.End();
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(PlumwickAppTest, TheMotdStoreIsReadAtStartAndSavedAtExit)
{
    SetInt("Software\\Orvanne\\Kestrin\\MOTDs", "Count", 1);
    SetString("Software\\Orvanne\\Kestrin\\MOTDs", "00000000Server", "irc.one.test");
    SetString("Software\\Orvanne\\Kestrin\\MOTDs", "00000000FirstLine", "Welcome");
    {
        TestApp app;
        app.InitInstance();
        ASSERT_NE(g_motdList, nullptr);
        // 0 means the line is already known for that server and 1 that it is new. Asking about a
        // new line also stores it: the second server gives 1 here and 0 after the restart.
        EXPECT_EQ(g_motdList->CheckFirstLine("irc.one.test", "Welcome"), 0);
        EXPECT_EQ(g_motdList->CheckFirstLine("irc.two.test", "Hello"), 1);
        app.End();
        EXPECT_EQ(g_motdList, nullptr);
    }
    Restart();

    TestApp app;
    app.InitInstance();
    ASSERT_NE(g_motdList, nullptr);
    EXPECT_EQ(g_motdList->CheckFirstLine("irc.two.test", "Hello"), 0);
    app.End();
}

TEST_F(PlumwickAppTest, TheSplashShowsTheStartUpAndClosesWhenItIsDone)
{
    ClockForTests::Freeze(50000);
    LoopTicker ticker;
    TestApp app;
    app.makeFrame = true;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(g_startupDone, 1);
    CLoaderWindow::State splash;
    ASSERT_TRUE(CLoaderWindow::GetState(splash));
    EXPECT_EQ(splash.status, "Kestrin v1.51 coming right up...");
    // The request to close shows in the splash's state only after a while, so it is waited for
    // instead of checked once.
    ASSERT_TRUE(PumpUntil([] {
        CLoaderWindow::State state;
        return CLoaderWindow::GetState(state) && state.closeRequested == 1;
    }));
    // With the settings loaded and no pictures, the strip runs its nine frames and more, then
    // the splash goes and records how long loading took.
    for (int i = 0; i < 20 && CLoaderWindow::IsSplashOpen(); ++i) {
        // Each step of 300 ms is followed by a wait until the splash has passed picture i or is
        // gone, so the clock cannot run ahead of the drawing. The limit of 20 rounds, 6 seconds of
        // test time, keeps a splash that never closes from hanging the test.
        ClockForTests::Advance(300);
        ASSERT_TRUE(PumpUntil([&] {
            CLoaderWindow::State state;
            return !CLoaderWindow::GetState(state) || state.nextPicture > i;
        }));
    }
    EXPECT_FALSE(CLoaderWindow::IsSplashOpen());
    EXPECT_GT(app.GetProfileInt("misc", "Loading time", 0), 0u);
    app.m_pMainWnd->DestroyWindow();
    // The window is already destroyed, so the pointer is cleared before ExitInstance could use it.
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(PlumwickAppTest, OldSettingsAreMovedBeforeTheyAreRead)
{
    SetString("Software\\Software Brask\\Plumwick\\Nicknames", "Name1", "oldnick");
    TestApp app;
    app.InitInstance();
    ASSERT_NE(g_state.userPrefs, nullptr);
    // The stored names count from 1 and the array from 0, so "Name1" arrives at index 0.
    EXPECT_EQ(g_state.userPrefs->m_Nickname[0], "oldnick");
    // The old key must be gone: the settings are moved, not copied.
    EXPECT_FALSE(KeyExists("Software\\Software Brask\\Plumwick"));
    app.End();
}

TEST_F(PlumwickAppTest, FailedMoveShowsTheBoxAndExitTouchesNothing)
{
    SetString("Software\\Software Brask\\Plumwick\\Nicknames", "Name1", "oldnick");
    m_boxes.ExpectBox(IDOK);
    TestApp app;
    app.failMove = true;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(g_initialisationFailed, 1);
    // The move comes before the timer is made, so a failed move leaves not even that.
    EXPECT_EQ(g_timer, nullptr);
    ExpectNothingCreated();
    // Exit after a failed start must not write default settings, or they would take the place of
    // those that could not be moved.
    app.End();

    auto shown = m_boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error!");
    EXPECT_EQ(shown[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
    EXPECT_EQ(shown[0].text,
              "There was a problem moving registry data from the old to the new registry key. Kestrin's settings "
              "could not be initialised.\n\nIf this problem does not go away, uninstall or delete Kestrin and use "
              "RegEdit to delete the HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin folder from the registry. Then "
              "reinstall.");
    // Nothing was saved over the settings, and the old ones are still there.
    EXPECT_FALSE(KeyExists("Software\\Orvanne\\Kestrin"));
    EXPECT_TRUE(KeyExists("Software\\Software Brask\\Plumwick\\Nicknames"));
}

TEST_F(PlumwickAppTest, FailedSocketsEndStartUpAndExitSkipsWhatWasNeverMade)
{
    m_boxes.ExpectBox(IDOK);
    TestApp app;
    app.failSockets = true;
    EXPECT_FALSE(app.InitInstance());
    // The timer is made before the sockets start and the other objects after them. Exit therefore
    // has one thing to take down here and must cope with null pointers for the rest.
    EXPECT_NE(g_timer, nullptr);
    ExpectNothingCreated();
    app.End();
    EXPECT_EQ(g_timer, nullptr);
    ExpectNothingCreated();

    auto shown = m_boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Windows sockets initialization failed.");
    EXPECT_EQ(shown[0].type & MB_TYPEMASK, UINT(MB_OK));
    EXPECT_FALSE(KeyExists("Software\\Orvanne\\Kestrin\\Your info"));
}

// The settings folder replaced by a file: no save can make anything in it, also as root.
class BrokenConfigFolder {
public:
    explicit BrokenConfigFolder(const TempConfig& config) : m_folder(config.Folder())
    {
        // The folder is renamed first to free its path for the plain file. Looking for anything
        // below that path then fails with ENOTDIR, whatever rights the user has.
        std::filesystem::rename(m_folder, m_folder + ".moved");
        std::ofstream(m_folder) << "not a folder";
    }
    ~BrokenConfigFolder()
    {
        // The file has to go before the folder can take its name back; a directory cannot be
        // renamed onto a plain file.
        std::filesystem::remove(m_folder);
        std::filesystem::rename(m_folder + ".moved", m_folder);
    }

private:
    std::string m_folder;
};

TEST_F(PlumwickAppTest, ASaveThatFailsIsToldInABoxAndMakesTheExitStatusOne)
{
    {
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        // A run whose saves work ends with status 0, which gives the 1 expected below its meaning.
        EXPECT_EQ(app.End(), 0);
    }
    const std::string file = m_config.CurrentUserFile();
    const std::string reason = std::strerror(ENOTDIR);
    {
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        // Declared after the application, so it is destroyed first and the real folder is back
        // before the application object goes.
        BrokenConfigFolder broken(m_config);
        m_boxes.ExpectBox(IDOK);
        // Changes a setting so that the flush has something to write and can fail.
        app.WriteProfileString("Misc", "Probe", "1");
        EXPECT_FALSE(RegistryStore::FlushAll());
        Deliver(app);
        // Saves go on failing: the streak is told once.
        app.WriteProfileString("Misc", "Probe", "2");
        EXPECT_FALSE(RegistryStore::FlushAll());
        Deliver(app);
        // The save at exit fails as well and sets the status to 1, but it belongs to the same
        // streak, so the count below stays at one box.
        EXPECT_EQ(app.End(), 1);
        auto shown = m_boxes.Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Settings not saved");
        EXPECT_EQ(shown[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
        EXPECT_NE(shown[0].text.Find(file.c_str()), -1) << shown[0].text.c_str();
        EXPECT_NE(shown[0].text.Find(reason.c_str()), -1) << shown[0].text.c_str();
        EXPECT_NE(shown[0].text.Find("try again"), -1) << shown[0].text.c_str();
    }
    // Mended, the next save ends the streak.
    ASSERT_TRUE(RegistryStore::FlushAll());
    {
        // First met by the exit's own save, the failure is told then.
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        BrokenConfigFolder broken(m_config);
        m_boxes.ExpectBox(IDOK);
        app.WriteProfileString("Misc", "Probe", "3");
        EXPECT_EQ(app.End(), 1);
        auto shown = m_boxes.Shown();
        // The boxes are counted over the whole test, so the one from this run is the second, at
        // index 1. Its text speaks of lost settings, where the earlier one promised another try.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[1].text.Find(file.c_str()), -1) << shown[1].text.c_str();
        EXPECT_NE(shown[1].text.Find("lost"), -1) << shown[1].text.c_str();
    }
}

TEST_F(PlumwickAppTest, ProgramFolderKeepsItsCaseAndEndsInOneBackslash)
{
    m_dir.MakeFolder("Kestrin Home/MiXed Case");
    const std::string folder = m_dir / "Kestrin Home/MiXed Case";
    // Only the slashes change and one backslash is added; the mixed case in the folder's name has
    // to survive.
    std::string expected = folder;
    for (char& ch : expected)
        if (ch == '/') ch = '\\';
    expected += '\\';

    // None, one or two slashes at the end must all give the same folder with a single backslash.
    for (const std::string& home : {folder, folder + "/", folder + "//"}) {
        setenv("KESTRIN_HOME", home.c_str(), 1);
        TestApp app;
        app.InitInstance();
        EXPECT_EQ(g_programFolder, expected.c_str()) << home;
        app.End();
    }

    // The current folder is the program folder, and the client's paths reach it.
    char current[4096];
    ASSERT_GT(GetCurrentDirectory(sizeof current, current), 0u);
    // The system's own form of the path comes back here, with forward slashes and none at the end,
    // unlike g_programFolder.
    EXPECT_EQ(std::string(current), folder);
    {
        CFile probe;
        // The name is built with backslashes, and the check below finds the file under its
        // forward-slash path, so the file layer must translate between them.
        ASSERT_TRUE(probe.Open(g_programFolder + "Probe.txt", CFile::modeCreate | CFile::modeWrite));
    }
    EXPECT_TRUE(m_dir.Exists("Kestrin Home/MiXed Case/Probe.txt"));
}

TEST_F(PlumwickAppTest, F1TwiceWithinAQuarterSecondOpensTheHelpContentsOnce)
{
    ClockForTests::Freeze(50000);
    TestApp app;
    UseHelpFolder();
    auto* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    // Forgets documents opened earlier, so that the list compared below holds this test's alone.
    display->ResetRecords();

    PressF1(app);
    // The presses come at 50000, 50100 and 50400 ms. The second is 100 ms after the first and is
    // dropped; the third is 300 ms after the second and opens the help again.
    ClockForTests::Advance(100);
    PressF1(app);
    ASSERT_EQ(app.help.size(), 1u);
    EXPECT_EQ(app.help[0], std::make_pair(DWORD_PTR(0), UINT(HELP_FINDER)));
    const std::string contents = "file://" + m_dir.Path() + "/Kestrin%20Home/help/index.html";
    EXPECT_EQ(display->OpenedDocuments(), std::vector<CString>{contents.c_str()});

    ClockForTests::Advance(300);
    PressF1(app);
    EXPECT_EQ(app.help.size(), 2u);
}

TEST_F(PlumwickAppTest, HelpRequestsAreRateLimitedAndTheFrameIdsOpenTheContents)
{
    ClockForTests::Freeze(50000);
    TestApp app;
    UseHelpFolder();
    // Each pair is the request followed by what must be opened. The first two context numbers
    // become the contents page with data 0, while 42 goes through unchanged.
    const std::pair<DWORD_PTR, UINT> cases[][2] = {
        {{0x20080, HELP_CONTEXT}, {0, HELP_FINDER}},
        {{0x20000, HELP_CONTEXT}, {0, HELP_FINDER}},
        {{42, HELP_CONTEXT}, {42, HELP_CONTEXT}},
    };
    for (const auto& [request, opened] : cases) {
        app.help.clear();
        app.WinHelp(request.first, request.second);
        app.WinHelp(request.first, request.second);   // too soon
        ASSERT_EQ(app.help.size(), 1u) << request.first;
        EXPECT_EQ(app.help[0], opened) << request.first;
        // Exactly 250 ms is enough for the next case's first request to be accepted, so the limit
        // refuses only shorter gaps.
        ClockForTests::Advance(250);
    }
}

}  // namespace
