/*
 * Carries a thread object from its start to its end. A new thread waits at a gate until it is
 * resumed, records its object in a thread-local pointer, then runs either the worker function or
 * InitInstance followed by the message loop. The loop offers a message to PreTranslateMessage
 * before it is translated and dispatched. When the main window has gone, NotifyWindowGone finds
 * the thread's object through that pointer and posts the quit message that ends the loop.
 */
#include "ui/WinThread.h"

#include "ui/Delivery.h"
#include "ui/MessageLoop.h"
#include "ui/ModalLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowTable.h"
#include "ui/Wnd.h"

namespace {

thread_local CWinThread* t_thread = nullptr;

BOOL WalkPreTranslate(MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        // GetParent answers with the owner for a popup, so without this stop a dialog's keys would
        // also be offered to the frame that owns it.
        if (!(GetWindowStyle(hwnd) & WS_CHILD))
            break;
    }
    return FALSE;
}

}  // namespace

// Windows a thread leaves behind go before it ends, with their messages.
void DestroyThreadWindows()
{
    std::vector<HWND> windows;
    {
        // The handles are gathered first and destroyed after the lock is released, because
        // destruction runs message handlers. Child windows are left out: they go with their
        // parents.
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        for (HWND hwnd : table.WindowsOfQueue(&ThreadQueue::Current())) {
            if (!(table.Find(hwnd)->style & WS_CHILD))
                windows.push_back(hwnd);
        }
    }
    for (HWND hwnd : windows)
        DestroyWindow(hwnd);
}

void SetCurrentThreadObject(CWinThread* thread)
{
    t_thread = thread;
}

void NotifyWindowGone(CWnd* wnd)
{
    WakeModalLoops();
    if (t_thread && t_thread->m_pMainWnd == wnd) {
        // Cleared before the quit is posted, so Run does not touch the dead window when the loop
        // ends.
        t_thread->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

CWinThread* AfxGetThread()
{
    return t_thread;
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    return t_thread ? t_thread->PreTranslateMessage(msg) : WalkPreTranslate(msg);
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID parameter) : m_proc(proc), m_parameter(parameter)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT)
{
    if (m_hThread)
        return FALSE;
    // Set before the thread exists, since Main tests it as soon as it starts.
    m_suspended = (flags & CREATE_SUSPENDED) != 0;
    m_hThread = ::CreateThread(nullptr, 0, &CWinThread::Start, this, 0, &m_nThreadID);
    return m_hThread != nullptr;
}

DWORD CWinThread::ResumeThread()
{
    std::lock_guard lock(m_gateMutex);
    const DWORD previous = m_suspended ? 1 : 0;
    m_suspended = false;
    m_gate.notify_all();
    return previous;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    return ::SetThreadPriority(m_hThread, priority);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

DWORD CWinThread::Start(LPVOID self)
{
    return static_cast<CWinThread*>(self)->Main();
}

DWORD CWinThread::Main()
{
    {
        std::unique_lock lock(m_gateMutex);
        m_gate.wait(lock, [this] { return !m_suspended; });
    }
    t_thread = this;
    int code;
    if (m_proc) {
        code = int(m_proc(m_parameter));
    } else {
        // Run calls ExitInstance itself, so it is called here just for a failed InitInstance.
        code = InitInstance() ? Run() : ExitInstance();
        DestroyThreadWindows();
    }
    t_thread = nullptr;
    // The exit code is in a local, so it can still be returned after the object is gone.
    if (m_bAutoDelete)
        delete this;
    return DWORD(code);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    while (PumpMessage()) {
    }
    // The loop can end with the main window still there (a quit asked for before it existed):
    // it ends first, so that its last work never finds what ExitInstance has taken down.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd()))
        m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

int CWinThread::ExitInstance()
{
    // PostQuitMessage(3) gives 3 here. When InitInstance failed before a message was fetched,
    // m_msgCur is still zeroed and the result is 0.
    return m_msgCur.message == WM_QUIT ? int(m_msgCur.wParam) : 0;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    return WalkPreTranslate(msg);
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize, DWORD flags, LPVOID)
{
    auto* thread = new CWinThread(proc, parameter);
    return AfxBeginThread(thread, priority, stackSize, flags);
}

CWinThread* AfxBeginThread(CWinThread* thread, int priority, UINT stackSize, DWORD flags, LPVOID)
{
    if (!thread)
        return nullptr;
    // Started suspended so the priority is set before it runs, and the caller gets the object
    // before an auto-deleting thread could end.
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize)) {
        // The object was handed over with the call, so on failure it is deleted here and the
        // caller must not use it again.
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}
