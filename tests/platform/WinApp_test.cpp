// The application object, the program entry and user-interface threads.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by the tests that check the order of calls, so each of those clears it before entering
// the program.
std::vector<std::string> g_steps;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Kestrin") {}

    bool initSucceeds = true;
    CWnd* frame = nullptr;

    BOOL InitInstance() override
    {
        g_steps.push_back("init");
        if (!initSucceeds)
            return FALSE;
        frame = new CWnd;
        frame->CreateEx(0, nullptr, "Kestrin", WS_OVERLAPPEDWINDOW, RECT{10, 10, 610, 410}, nullptr, 0);
        // The loop ends when this window is destroyed, so it has to be set before the posted close
        // is handled.
        m_pMainWnd = frame;
        // Closing the main window ends the loop.
        frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    int Run() override
    {
        g_steps.push_back("run");
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        g_steps.push_back("exit");
        // The window object belongs to the application. After a failed start the pointer is null
        // and the delete does nothing.
        delete frame;
        frame = nullptr;
        // The added 40 lets a test tell that the entry returned this function's result and not
        // some default.
        return CWinApp::ExitInstance() + 40;
    }
};

// One application object serves the whole program, so state set by one test carries over to the
// next; the tests therefore set initSucceeds themselves.
TestApp theApp;

// A writable array, because argv takes pointers to non-const characters.
char g_program[] = "/opt/kestrin/kestrin";
char* g_argv[] = {g_program, nullptr};

TEST(WinAppTest, EntryRunsInitRunAndExitAndClosingTheMainWindowEndsTheLoop)
{
    g_steps.clear();
    theApp.initSucceeds = true;
    EXPECT_EQ(AfxWinMain(1, g_argv), 40);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"init", "run", "exit"}));
    EXPECT_EQ(AfxGetApp(), &theApp);
    // The window is gone by now, and the application must not be left with a pointer to it.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST(WinAppTest, FailedInitSkipsTheLoopButStillExits)
{
    g_steps.clear();
    theApp.initSucceeds = false;
    EXPECT_EQ(AfxWinMain(1, g_argv), 40);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"init", "exit"}));
}

TEST(WinAppTest, HelpOpensTheContentsPageInTheProgramFolderWithoutItsWindowType)
{
    TempDir home;
    home.Write("help/index.html", "<html></html>");
    const char* saved = std::getenv("KESTRIN_HOME");
    const std::string savedHome = saved ? saved : "";
    setenv("KESTRIN_HOME", home.Path().c_str(), 1);
    // The path is a malloc-style string, so it is released with free. Clearing it means that a
    // path found after the entry has run was put there by the entry.
    free(const_cast<char*>(theApp.m_pszHelpFilePath));
    theApp.m_pszHelpFilePath = nullptr;
    // Failing the start keeps the message loop out of this test; the help path is expected even
    // so.
    theApp.initSucceeds = false;
    AfxWinMain(1, g_argv);
    if (saved) setenv("KESTRIN_HOME", savedHome.c_str(), 1); else unsetenv("KESTRIN_HOME");

    ASSERT_NE(theApp.m_pszHelpFilePath, nullptr);
    const std::string path = theApp.m_pszHelpFilePath;
    EXPECT_EQ(path, home / "help/index.html");
    // The client appends a window type the way its start-up does.
    free(const_cast<char*>(theApp.m_pszHelpFilePath));
    // Allocated with strdup to match the free used on this field.
    theApp.m_pszHelpFilePath = strdup((path + ">r").c_str());

    HeadlessDisplay* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    display->ResetRecords();
    theApp.WinHelp(1006, HELP_CONTEXT);
    // Quitting help must not open anything, which is why a single document is expected after both
    // calls.
    theApp.WinHelp(0, HELP_QUIT);
    ASSERT_EQ(display->OpenedDocuments().size(), 1u);
    EXPECT_EQ(display->OpenedDocuments()[0], path.c_str());
    display->ResetRecords();
}

TEST(WinAppTest, ProfileCallsGoUnderTheCompanyKey)
{
    TempConfig config;
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(theApp.GetProfileInt("Positions", "Height", 400), 400u);
    theApp.SetRegistryKey("Orvanne");
    EXPECT_STREQ(theApp.m_pszRegistryKey, "Orvanne");
    EXPECT_TRUE(theApp.WriteProfileInt("Positions", "Height", 512));
    EXPECT_TRUE(theApp.WriteProfileString("Positions", "Name", "main"));
    EXPECT_EQ(theApp.GetProfileInt("Positions", "Height", 400), 512u);
    EXPECT_EQ(theApp.GetProfileString("Positions", "Name"), "main");
    BYTE data[3] = {1, 2, 3};
    EXPECT_TRUE(theApp.WriteProfileBinary("Positions", "Blob", data, 3));
    LPBYTE back = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(theApp.GetProfileBinary("Positions", "Blob", &back, &bytes));
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(back[2], 3);
    // The buffer was allocated with new[] by the call and belongs to the caller.
    delete[] back;
}

// A user-interface thread with its own window and loop.
class SplashThread : public CWinThread {
public:
    // Atomic because the new thread writes it while the test's thread polls it.
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> exited{false};

    BOOL InitInstance() override
    {
        auto* wnd = new CWnd;
        wnd->CreateEx(0, nullptr, "splash", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0);
        m_owned = wnd;
        m_pMainWnd = wnd;
        // Published last, so a test that sees the handle finds a window that is already created.
        window = wnd->m_hWnd;
        return TRUE;
    }
    int ExitInstance() override
    {
        // Runs on the thread that created the window, before the thread reports its exit.
        delete m_owned;
        exited = true;
        return 9;
    }

private:
    CWnd* m_owned = nullptr;
};

TEST(WinThreadTest, UserInterfaceThreadRunsItsOwnLoopUntilItsMainWindowCloses)
{
    auto* thread = new SplashThread;
    // Without this the thread object could delete itself at the end, and the reads of its handle
    // and exit flag below would touch freed memory.
    thread->m_bAutoDelete = FALSE;
    ASSERT_EQ(AfxBeginThread(thread, THREAD_PRIORITY_TIME_CRITICAL), thread);
    PumpUntil([&] { return thread->window.load() != nullptr; });
    const HWND splash = thread->window;
    EXPECT_TRUE(IsWindowVisible(splash));
    EXPECT_TRUE(PostMessage(splash, WM_CLOSE, 0, 0));
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 9u);
    EXPECT_TRUE(thread->exited);
    EXPECT_FALSE(IsWindow(splash));
    delete thread;
}

UINT Worker(LPVOID parameter)
{
    static_cast<std::atomic<int>*>(parameter)->store(1);
    return 0;
}

TEST(WinThreadTest, WorkerThreadRunsItsFunction)
{
    std::atomic<int> ran{0};
    // Starting suspended leaves time to turn off self-deletion before the function can finish, and
    // makes the check that nothing has run yet reliable.
    CWinThread* thread = AfxBeginThread(Worker, &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(ran, 0);
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ran, 1);
    delete thread;
}

class ParentThatTakesKeys : public CWnd {
public:
    int taken = 0;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            ++taken;
            // TRUE means the message is used up, so the caller must not dispatch it.
            return TRUE;
        }
        return FALSE;
    }
};

class KeyCountingWnd : public CWnd {
public:
    int keys = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            ++keys;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(WinThreadTest, PreTranslateOffersTheMessageToTheWindowAndItsParents)
{
    ParentThatTakesKeys parent;
    KeyCountingWnd child;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD, RECT{0, 0, 5, 5}, &parent, 1));
    // Addressed to the child, which does not claim it, so the offer climbs to the parent. The
    // parent takes it, the dispatch is skipped and the child's count stays 0.
    MSG msg{child.m_hWnd, WM_KEYDOWN, 0x70, 0, 0, {0, 0}};
    if (!AfxPreTranslateMessage(&msg))
        DispatchMessage(&msg);
    EXPECT_EQ(parent.taken, 1);
    EXPECT_EQ(child.keys, 0);
    parent.DestroyWindow();
}

}  // namespace
