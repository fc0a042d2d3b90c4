// The message queue of one thread: posted messages, sends waiting for this thread,
// timers, watched descriptors and windows waiting to be painted. Internal to the window manager.
#pragma once

#include "ui/FdWatch.h"
#include "ui/Input.h"
#include "ui/Messages.h"
#include "ui/Timers.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// A SendMessage from another thread, waiting for this thread to handle it.
struct CrossThreadSend {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    std::atomic<bool> done{false};
    std::shared_ptr<class ThreadQueue> sender;
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    using Clock = std::chrono::steady_clock;

    ThreadQueue();
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    // The calling thread's queue, made on first use and ended when the thread ends.
    static ThreadQueue& Current();
    static std::shared_ptr<ThreadQueue> CurrentShared();
    // The queue of a thread that has one and has not ended, else null.
    static std::shared_ptr<ThreadQueue> ForThread(DWORD threadId);

    DWORD ThreadId() const { return m_threadId; }
    bool IsCurrent() const;

    // --- any thread ---
    bool Post(const MSG& msg);  // false once the thread has ended
    bool QueueSend(const std::shared_ptr<CrossThreadSend>& send);
    void AddPaint(HWND hwnd);
    void Wake();
    // Raw input for this thread's windows, turned into messages by Next.
    bool PostInput(const RawInput& input);

    // --- owning thread only ---
    void PostQuit(int exitCode);
    // Serves sends, descriptors and then returns the next message that passes the filter:
    // posted messages in order, WM_QUIT, WM_PAINT, WM_TIMER. False when `wait` is false and
    // nothing is there.
    bool Next(MSG& msg, HWND filter, UINT first, UINT last, bool remove, bool wait);
    // Blocks until `send` (queued on another thread) is answered, serving sends to this thread.
    void WaitForReply(const CrossThreadSend& send);
    void ServeSends();
    // The next raw input event; a mouse move followed by another one is skipped.
    bool PopInput(RawInput& input);
    // The windows of this thread waiting for a WM_PAINT, in the order they asked.
    std::vector<HWND> PendingPaints() const;
    // Whether posted messages wait (some may be for windows that have gone).
    bool HasPosted() const;

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimers(HWND hwnd);
    bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

    int Watch(int fd, unsigned events, FdHandler handler);
    void ChangeWatch(int id, unsigned events);
    void Unwatch(int id);

    HWND m_focus = nullptr;
    HWND m_active = nullptr;     // the thread's active top-level window
    bool m_activeShown = false;  // ... and it is drawn active (it has the input)

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        Clock::duration interval;
        Clock::time_point due;
        TIMERPROC proc;
    };
    struct FdWatchEntry {
        int fd;
        unsigned events;
        unsigned generation = 0;
        bool busy = false;
        FdHandler handler;
    };

    void End();
    bool TakePosted(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
    bool TakePaint(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
    bool TakeTimer(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
    // Waits up to `timeout` (negative: no limit) for the wake-up descriptor, watched
    // descriptors and the display, and runs the handlers of what became ready.
    void Poll(int timeoutMs);
    int MsUntilNextTimer(HWND filter, UINT first, UINT last) const;
    void DrainWake();

    DWORD m_threadId;
    int m_wakeFd = -1;

    mutable std::mutex m_mutex;  // guards the members below up to the timers
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<CrossThreadSend>> m_sends;
    std::deque<HWND> m_paint;
    std::deque<RawInput> m_input;
    bool m_ended = false;

    bool m_quit = false;
    int m_quitCode = 0;
    std::vector<Timer> m_timers;
    std::map<int, std::shared_ptr<FdWatchEntry>> m_watches;

    friend struct ThreadQueueHolder;
};
