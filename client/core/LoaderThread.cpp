#include "core/LoaderThread.h"

#include "base/Event.h"
#include "core/LoaderWindow.h"

CLoaderThread* g_loaderThread = nullptr;

namespace {

// Enough for a thread to leave its message loop and take its window down.
constexpr DWORD kEndWait = 5000;

}  // namespace

CLoaderThread::CLoaderThread() : m_ready(CreateEvent(nullptr, TRUE, FALSE, nullptr))
{
    // The thread is waited for and deleted by Finish.
    m_bAutoDelete = FALSE;
}

CLoaderThread::~CLoaderThread()
{
    if (m_ready)
        CloseHandle(m_ready);
}

BOOL CLoaderThread::InitInstance()
{
    m_window = std::make_unique<CLoaderWindow>();
    BOOL made = m_window->CreateSplash();
    SetEvent(m_ready);
    // Finish looks for the splash once; when it came too early for it, the splash goes here.
    if (made && m_ending) {
        m_window->CloseUnrecorded();
        made = FALSE;
    }
    if (made)
        m_pMainWnd = m_window.get();
    return made;
}

int CLoaderThread::ExitInstance()
{
    if (m_window)
        m_window->CloseUnrecorded();
    m_window.reset();
    m_pMainWnd = nullptr;
    return CWinThread::ExitInstance();
}

bool CLoaderThread::Start(DWORD timeout)
{
    if (g_loaderThread != nullptr)
        return CLoaderWindow::IsSplashOpen();
    auto* thread = new CLoaderThread;
    // AfxBeginThread deletes the object when the thread cannot start.
    if (AfxBeginThread(thread, THREAD_PRIORITY_TIME_CRITICAL) == nullptr)
        return false;
    g_loaderThread = thread;
    WaitForSingleObject(thread->m_ready, timeout);
    return CLoaderWindow::IsSplashOpen();
}

void CLoaderThread::Finish()
{
    CLoaderThread* thread = g_loaderThread;
    if (thread == nullptr)
        return;
    g_loaderThread = nullptr;
    thread->m_ending = true;
    CLoaderWindow::CloseNow();
    // A thread that does not end in time keeps its object: it may still be using it.
    if (WaitForSingleObject(thread->m_hThread, kEndWait) == WAIT_OBJECT_0)
        delete thread;
}
