// SIGTERM, SIGINT and SIGHUP end the program through its exit path: the main window gets
// WM_CLOSE, or, while there is none, the loop ends; either way ExitInstance runs. Each case runs
// the application in a child process, so that a signal that kills it fails the case and never
// the test program.
#include "Framework.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

enum class When {
    WhileTheMainWindowRuns,
    WithoutAMainWindow,
    DuringStartUp,      // before the main window exists and before the loop runs
    InsideANestedLoop,  // as while a box or dialog waits for an answer
    DuringAStartUpBox,  // a box of the start-up takes the request before the main window exists
};

class Frame : public CFrameWnd {
public:
    explicit Frame(int& closes) : m_closes(closes) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) ++m_closes;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

private:
    int& m_closes;
};

class SignalledApp : public CWinApp {
public:
    SignalledApp(int signal, When when) : CWinApp("Signalled"), m_signal(signal), m_when(when) {}

    int closes = 0;
    int exits = 0;
    bool mainWindowAtExit = false;
    bool quitAfterTheSignal = false;
    int nestedResult = 0;

    BOOL InitInstance() override
    {
        if (m_when == When::DuringStartUp || m_when == When::DuringAStartUpBox) raise(m_signal);
        if (m_when == When::DuringAStartUpBox) ::MessageBox(nullptr, "A scheme could not be loaded", "Start-up", MB_OK);
        if (m_when != When::WithoutAMainWindow) {
            auto* frame = new Frame(closes);
            if (!frame->Create(nullptr, "Signalled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 300, 200})) return FALSE;
            m_pMainWnd = frame;
        }
        if (m_when != When::DuringStartUp && m_when != When::DuringAStartUpBox) ::PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
        return TRUE;
    }

    // The signal comes once the loop runs.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_APP && !msg->hwnd) {
            raise(m_signal);
            if (quitAfterTheSignal) PostQuitMessage(7);
            if (m_when == When::InsideANestedLoop) {
                CModalLoop box(m_pMainWnd->GetSafeHwnd());
                nestedResult = box.Run();
            }
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(msg);
    }

    int ExitInstance() override
    {
        ++exits;
        mainWindowAtExit = m_pMainWnd != nullptr;
        return CWinApp::ExitInstance();
    }

private:
    int m_signal;
    When m_when;
};

// Runs the application to its end; a signal that kills it instead fails the child.
void RunToTheEnd(SignalledApp& app, int expectedCode, int expectedCloses)
{
    char name[] = "signalled";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), expectedCode);
    EXPECT_EQ(app.closes, expectedCloses);
    EXPECT_EQ(app.exits, 1);
    // The main window's own end (its goodbye to the server, its saved position) comes before
    // ExitInstance takes down what it uses.
    EXPECT_FALSE(app.mainWindowAtExit);
}

TEST(QuitRequests, EachTerminationSignalLeavesThroughTheExitPath)
{
    const struct {
        int signal;
        When when;
        int closes;
    } cases[] = {
        {SIGTERM, When::WhileTheMainWindowRuns, 1},
        {SIGINT, When::WhileTheMainWindowRuns, 1},
        {SIGHUP, When::WhileTheMainWindowRuns, 1},
        {SIGTERM, When::WithoutAMainWindow, 0},
        {SIGINT, When::WithoutAMainWindow, 0},
        {SIGHUP, When::WithoutAMainWindow, 0},
        {SIGTERM, When::DuringStartUp, 1},
        {SIGHUP, When::InsideANestedLoop, 1},
        {SIGTERM, When::DuringAStartUpBox, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", case " << int(c.when));
        const auto child = [&] {
            SignalledApp app(c.signal, c.when);
            RunToTheEnd(app, 0, c.closes);
            if (c.when == When::InsideANestedLoop) EXPECT_EQ(app.nestedResult, -1);
        };
        EXPECT_TRUE(RunInChildProcess(child, 30));
    }
}

// A signal that was ignored when the program started (as under nohup) stays ignored.
TEST(QuitRequests, AnInheritedIgnoredSignalStaysIgnored)
{
    const auto child = [] {
        signal(SIGHUP, SIG_IGN);
        SignalledApp app(SIGHUP, When::WhileTheMainWindowRuns);
        // A close that the signal asked for would still come before this quit.
        app.quitAfterTheSignal = true;
        RunToTheEnd(app, 7, 0);
    };
    EXPECT_TRUE(RunInChildProcess(child, 30));
}

}  // namespace
