/*
 * Starts detached threads and gives each a ThreadObject, shared between the thread and the handle
 * that CreateThread returns. The thread reports its id, runs its function, stores the result and
 * then signals the object, after which GetExitCodeThread gives that result.
 */
#include "base/Thread.h"

#include "base/LastError.h"
#include "base/WaitableObject.h"

#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace {

class ThreadObject : public WaitableObject {
public:
    std::atomic<DWORD> exitCode{STILL_ACTIVE};

    // The new thread reports its id before it runs its function.
    void Started(DWORD id)
    {
        {
            std::lock_guard<std::mutex> guard(m_startLock);
            m_id = id;
        }
        m_started.notify_all();
    }
    DWORD WaitForId()
    {
        std::unique_lock<std::mutex> lock(m_startLock);
        // 0 marks an id not reported yet; the predicate also covers a Started that ran before this
        // wait.
        m_started.wait(lock, [this] { return m_id != 0; });
        return m_id;
    }

private:
    std::mutex m_startLock;
    std::condition_variable m_started;
    DWORD m_id = 0;
};

std::atomic<int> g_running{0};

}  // namespace

int RunningThreadCount()
{
    return g_running.load();
}

HANDLE CreateThread(LPVOID, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD, LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    // Counted before the thread exists, so its own decrement cannot come first; the catch takes it
    // back.
    ++g_running;
    try {
        // The thread keeps its object alive, so closing the handle early is safe.
        std::thread([object, start, parameter] {
            object->Started(GetCurrentThreadId());
            object->exitCode = start(parameter);
            // Result and count are settled before Signal, so a waiter that wakes sees the exit
            // code and a count without this thread.
            --g_running;
            object->Signal();
        }).detach();
    } catch (const std::system_error&) {
        --g_running;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const DWORD tid = object->WaitForId();
    if (threadId) *threadId = tid;
    return NewHandle(object);
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (priority < THREAD_PRIORITY_IDLE || priority > THREAD_PRIORITY_TIME_CRITICAL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return HandleObjectOf<ThreadObject>(thread) ? TRUE : FALSE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    auto object = HandleObjectOf<ThreadObject>(thread);
    if (!object) return FALSE;
    if (exitCode) *exitCode = object->IsSignalled() ? object->exitCode.load() : DWORD(STILL_ACTIVE);
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    // Cached per thread, so gettid is called once in each.
    thread_local const DWORD id = DWORD(gettid());
    return id;
}
