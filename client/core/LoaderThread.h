// CLoaderThread: the thread that shows the splash window (CLoaderWindow) while the GUI thread
// builds the client. It runs the splash's messages and ends when the splash has gone.
#pragma once

#include "base/Handle.h"
#include "ui/WinThread.h"

#include <atomic>
#include <memory>

class CLoaderWindow;

class CLoaderThread : public CWinThread {
public:
    CLoaderThread();
    ~CLoaderThread() override;

    // Makes the splash window; FALSE when it cannot be made.
    BOOL InitInstance() override;
    // The quit message's code.
    int ExitInstance() override;

    // From the GUI thread: starts the thread at time-critical priority and waits until its
    // splash is up, or has failed, or `timeout` milliseconds have passed, so that start-up
    // goes on in every case. True when the splash is up.
    static bool Start(DWORD timeout = 2000);
    // From the GUI thread at exit: closes the splash at once if it is still up, and waits
    // (a bounded time) for the thread to end.
    static void Finish();

private:
    std::unique_ptr<CLoaderWindow> m_window;
    HANDLE m_ready;  // set once InitInstance has made the splash or given up
    std::atomic<bool> m_ending{false};  // Finish came, maybe before the splash was up
};

// The running loader thread, from Start to Finish; null otherwise. GUI thread only.
extern CLoaderThread* g_loaderThread;
