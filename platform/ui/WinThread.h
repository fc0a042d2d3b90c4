// CWinThread: a thread of the program. A worker runs one function; a user-interface thread
// (a subclass) has its own message queue and runs InitInstance, Run and ExitInstance.
#pragma once

#include "base/Handle.h"
#include "base/Thread.h"
#include "ui/Messages.h"

#include <condition_variable>
#include <mutex>

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID parameter);

enum : DWORD { CREATE_SUSPENDED = 0x00000004 };

class CWinThread {
public:
    CWinThread();
    CWinThread(AFX_THREADPROC proc, LPVOID parameter);
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread();

    // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread before doing anything.
    // The stack size is ignored.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    virtual BOOL InitInstance();
    // The message loop; when WM_QUIT arrives it destroys the main window if it is still there
    // and returns ExitInstance's result.
    virtual int Run();
    // The exit code: the WM_QUIT code.
    virtual int ExitInstance();
    // Offers the message to its window and that window's parents, innermost first.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Gets and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    virtual CWnd* GetMainWnd();

    // When this window has gone, the thread's loop ends.
    CWnd* m_pMainWnd = nullptr;
    // Deleted by its own thread when the thread ends.
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

protected:
    MSG m_msgCur{};

private:
    static DWORD Start(LPVOID self);
    DWORD Main();

    AFX_THREADPROC m_proc = nullptr;
    LPVOID m_parameter = nullptr;
    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    bool m_suspended = false;

    friend int AfxWinMain(int argc, char** argv);
};

// A worker thread running proc(parameter).
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPVOID security = nullptr);
// A user-interface thread: `thread` is a new object of a CWinThread subclass; it runs
// InitInstance, then Run (when InitInstance returned TRUE), then ExitInstance on its thread.
CWinThread* AfxBeginThread(CWinThread* thread, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD flags = 0, LPVOID security = nullptr);

// The CWinThread running on the calling thread (the application on the main thread), or null.
CWinThread* AfxGetThread();
// What the loops do with each message before dispatching it: the thread's PreTranslateMessage.
BOOL AfxPreTranslateMessage(MSG* msg);
