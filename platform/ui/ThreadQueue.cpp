/*
 * Gives each thread that uses messages its own queue and the wait that feeds it. Other threads add
 * posts, sends, input and paints under m_mutex and then write to an eventfd; the owner takes them
 * out in Next, which looks at sends, posts, quit, input, paints and timers in that order and
 * sleeps in Poll when there is nothing. Timers, watches and the quit flag have no lock and belong
 * to the owning thread alone. The holder's destructor calls End as the thread exits, after which
 * nothing more is accepted.
 */
#include "ui/ThreadQueue.h"

#include "base/Thread.h"
#include "display/Display.h"
#include "ui/ActivationInternal.h"
#include "ui/CaptureInternal.h"
#include "ui/Compose.h"
#include "ui/Delivery.h"
#include "ui/InputInternal.h"
#include "ui/Wnd.h"
#include "ui/WindowTable.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Finds queues by thread id. The pointers are weak, so an entry does not keep the queue of a
// finished thread alive.
struct Registry {
    std::mutex mutex;
    std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

Registry& Queues()
{
    // Not freed, because threads may still end, and take themselves out of it, after static
    // destruction has begun.
    static Registry* registry = new Registry;
    return *registry;
}

// A null filter takes any window and the range 0 to 0 any message; otherwise both ends of the
// range are included. With a window filter, messages that have no window do not match.
bool Matches(const MSG& msg, HWND filter, UINT first, UINT last)
{
    if (filter && msg.hwnd != filter)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

short ToPoll(unsigned events)
{
    short e = 0;
    if (events & FdRead)
        e |= POLLIN;
    if (events & FdWrite)
        e |= POLLOUT;
    return e;
}

// Errors and hang-ups get bits of their own, since poll reports them whether they were asked for
// or not.
unsigned FromPoll(short revents)
{
    unsigned ready = 0;
    if (revents & (POLLIN | POLLPRI))
        ready |= FdRead;
    if (revents & POLLOUT)
        ready |= FdWrite;
    if (revents & (POLLERR | POLLNVAL))
        ready |= FdError;
    if (revents & POLLHUP)
        ready |= FdHangup;
    return ready;
}

}  // namespace

// The calling thread's queue as a plain pointer, read on every send: being trivial it
// needs no set-up check, and as the library is loaded with the program (never opened
// later) it sits at a fixed offset instead of being looked up per access.
static thread_local ThreadQueue* t_queuePtr __attribute__((tls_model("initial-exec"))) = nullptr;

// Owns the thread's queue; its destructor is what ties End to the end of the thread. Others may
// hold the queue longer, which is why End empties it instead of relying on the destructor.
struct ThreadQueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~ThreadQueueHolder()
    {
        if (queue)
            queue->End();
    }
};

static thread_local ThreadQueueHolder t_queue;

// Must run on the thread the queue is for, as it records the calling thread's id.
ThreadQueue::ThreadQueue() : m_threadId(GetCurrentThreadId())
{
    // Non-blocking, so neither waking nor draining can stall, and closed on exec, so that started
    // programs do not inherit it. Without it the thread could not be woken, hence the abort.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        perror("kestrin: eventfd for the message queue");
        std::abort();
    }
}

ThreadQueue::~ThreadQueue()
{
    // Happens when the last shared pointer goes, so a thread that still holds one can call Wake
    // without hitting a closed descriptor.
    close(m_wakeFd);
}

ThreadQueue& ThreadQueue::Current()
{
    // No copy of the shared pointer: this runs on every send.
    if (!t_queuePtr)
        CurrentShared();
    return *t_queuePtr;
}

std::shared_ptr<ThreadQueue> ThreadQueue::CurrentShared()
{
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<ThreadQueue>();
        Registry& reg = Queues();
        std::lock_guard lock(reg.mutex);
        // From here on other threads can find the queue by the thread's id.
        reg.queues[t_queue.queue->m_threadId] = t_queue.queue;
        t_queuePtr = t_queue.queue.get();
    }
    return t_queue.queue;
}

// Null when the thread has no queue or has ended. Otherwise the result keeps the queue alive for
// the caller, though it may still end meanwhile; Post and QueueSend then return false.
std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD threadId)
{
    Registry& reg = Queues();
    std::lock_guard lock(reg.mutex);
    auto it = reg.queues.find(threadId);
    return it == reg.queues.end() ? nullptr : it->second.lock();
}

bool ThreadQueue::IsCurrent() const
{
    return t_queuePtr == this;
}

// Shuts the queue in steps, each under its own lock and none nested: first it can no longer be
// found, then it accepts nothing, then waiting senders are let go, and last the thread's windows
// are removed.
void ThreadQueue::End()
{
    {
        Registry& reg = Queues();
        std::lock_guard lock(reg.mutex);
        auto it = reg.queues.find(m_threadId);
        // Thread ids are used again by the system, so the entry goes only if it is still this
        // queue's.
        if (it != reg.queues.end() && it->second.lock().get() == this)
            reg.queues.erase(it);
    }
    std::deque<std::shared_ptr<CrossThreadSend>> sends;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        // Taken out in the same locked step that sets m_ended, so a send is either in this list or
        // refused by QueueSend; none can slip between and leave its sender waiting.
        sends.swap(m_sends);
        m_posted.clear();
        m_paint.clear();
        m_input.clear();
    }
    // These were not delivered; marking them done is what frees their senders from WaitForReply.
    for (auto& send : sends) {
        send->done.store(true, std::memory_order_release);
        send->sender->Wake();
    }
    // Windows left by a thread that ends go with it, without messages: nothing of the thread
    // can handle them any more.
    std::vector<HWND> surfaces;
    std::vector<HWND> gone;
    {
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        for (HWND hwnd : table.WindowsOfQueue(this)) {
            gone.push_back(hwnd);
            WindowRecord* rec = table.Find(hwnd);
            if (!(rec->style & WS_CHILD))
                surfaces.push_back(hwnd);
            // The C++ object outlives the record, so it must not keep a handle to a window that is
            // gone.
            if (rec->wnd)
                rec->wnd->m_hWnd = nullptr;
            std::erase(table.topLevel, hwnd);
            table.Erase(hwnd);
        }
    }
    // Done from the collected lists once the table's lock is released, so that the display,
    // capture and activation code does not run under it.
    for (HWND hwnd : surfaces)
        GetDisplay().DestroySurface(hwnd);
    for (HWND hwnd : gone) {
        ForgetCapture(hwnd);
        ForgetActivation(hwnd);
    }
    m_timers.clear();
    m_watches.clear();
}

// Adds to the eventfd's counter, so many wakes before the next drain make it readable just once. A
// signal is the only failure worth repeating: a full counter is readable already.
void ThreadQueue::Wake()
{
    uint64_t one = 1;
    while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// One read sets the counter back to zero, however many wakes it holds. The queues must therefore
// be looked at after a drain, as Next and WaitForReply do by going round their loops.
void ThreadQueue::DrainWake()
{
    uint64_t count;
    while (read(m_wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

// The message is stamped with the time of posting, not of taking. False means the queue has ended
// and the message is lost.
bool ThreadQueue::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return false;
        m_posted.push_back(msg);
        m_posted.back().time = MessageTime();
    }
    Wake();
    return true;
}

// On false the caller must not wait for a reply, as nobody will give one.
bool ThreadQueue::QueueSend(const std::shared_ptr<CrossThreadSend>& send)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return false;
        m_sends.push_back(send);
    }
    Wake();
    return true;
}

void ThreadQueue::AddPaint(HWND hwnd)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return;
        m_paint.push_back(hwnd);
    }
    // The owning thread needs no wake: it goes through the paint list in Next before it sleeps.
    if (!IsCurrent())
        Wake();
}

std::vector<HWND> ThreadQueue::PendingPaints() const
{
    std::lock_guard lock(m_mutex);
    // A copy, so the caller can walk it without the lock while the list changes.
    return {m_paint.begin(), m_paint.end()};
}

bool ThreadQueue::HasPosted() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty();
}

bool ThreadQueue::PostInput(const RawInput& input)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return false;
        m_input.push_back(input);
    }
    Wake();
    return true;
}

// Of a run of mouse moves only the last is handed out. Move, move, button, move gives the second
// move, the button and the last move, so a move is not carried across a button press.
bool ThreadQueue::PopInput(RawInput& input)
{
    std::lock_guard lock(m_mutex);
    while (!m_input.empty()) {
        input = m_input.front();
        m_input.pop_front();
        const bool superseded = input.kind == RawInput::Kind::MouseMove && !m_input.empty() &&
                                m_input.front().kind == RawInput::Kind::MouseMove;
        if (!superseded)
            return true;
    }
    return false;
}

// A flag and not a queued message: Next looks at it after the posts, so messages that match and
// were posted before it, or after it, are still taken first.
void ThreadQueue::PostQuit(int exitCode)
{
    m_quit = true;
    m_quitCode = exitCode;
}

// The lock is let go before delivery, since the handler may post or send to this same queue. The
// loop runs until the list is empty, including sends that arrive meanwhile.
void ThreadQueue::ServeSends()
{
    for (;;) {
        std::shared_ptr<CrossThreadSend> send;
        {
            std::lock_guard lock(m_mutex);
            if (m_sends.empty())
                return;
            send = std::move(m_sends.front());
            m_sends.pop_front();
        }
        send->result = DeliverMessage(send->hwnd, send->message, send->wParam, send->lParam);
        // The result is written first and published by this release store, and the wake comes
        // last: woken any earlier, the sender could find the send unfinished and sleep again with
        // no further wake to come. The shared pointer keeps the send alive even if the sender has
        // already moved on.
        send->done.store(true, std::memory_order_release);
        send->sender->Wake();
    }
}

// Called on the sender's own queue. It goes on serving sends from others while it waits, otherwise
// two threads sending to each other would both wait for ever. Posts, input and timers are left
// alone.
void ThreadQueue::WaitForReply(const CrossThreadSend& send)
{
    for (;;) {
        ServeSends();
        if (send.done.load(std::memory_order_acquire))
            return;
        // No time limit: the wait ends through the Wake that follows delivery, or through End. A
        // wake for something else, such as a post, only costs a turn of the loop, as the post
        // stays queued.
        pollfd p{m_wakeFd, POLLIN, 0};
        if (poll(&p, 1, -1) > 0)
            DrainWake();
    }
}

// Returns true with a message, or false only when wait is false and nothing fits. With remove
// false the message stays where it is and the next call finds it again.
bool ThreadQueue::Next(MSG& msg, HWND filter, UINT first, UINT last, bool remove, bool wait)
{
    const bool everyMessage = remove && !filter && first == 0 && last == 0;
    for (;;) {
        ServeSends();
        // A look without waiting, so that display events and watched descriptors get their turn
        // even when posts keep the loop from ever sleeping.
        if (!m_watches.empty() || GetDisplay().EventFd() >= 0)
            Poll(0);
        if (TakePosted(msg, filter, first, last, remove))
            return true;
        // Handed out whatever the filter, and only once when removed.
        if (m_quit) {
            msg = MSG{nullptr, WM_QUIT, WPARAM(m_quitCode), 0, MessageTime(), {0, 0}};
            if (remove)
                m_quit = false;
            return true;
        }
        // Input is turned into messages only for a loop that takes every message: what it
        // becomes depends on the windows as they are when it is taken.
        if (everyMessage && TakeInput(*this, msg))
            return true;
        if (TakePaint(msg, filter, first, last, remove))
            return true;
        // Reached only when no matching post, input or paint is left, so the drawing of a batch of
        // messages goes out together.
        PresentDirtyWindows();
        if (TakeTimer(msg, filter, first, last, remove))
            return true;
        if (!wait)
            return false;
        // Only the thread's own loop wakes to give resting windows' images back.
        const int timer = MsUntilNextTimer(filter, first, last);
        const int rest = everyMessage ? ReleaseRestingImages() : -1;
        // Sleeps until the earlier of the two, where -1 stands for no limit: timer 50 and rest -1
        // give 50, timer -1 and rest 200 give 200, and two times of -1 sleep until something
        // arrives.
        Poll(timer < 0 ? rest : rest < 0 ? timer : std::min(timer, rest));
    }
}

// Takes the oldest message that matches; those that do not keep their place and order.
bool ThreadQueue::TakePosted(MSG& msg, HWND filter, UINT first, UINT last, bool remove)
{
    std::lock_guard lock(m_mutex);
    WindowTable& table = WindowTable::Get();
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        bool gone;
        {
            // The table's mutex is taken inside m_mutex, here and in TakePaint. Taking the two in
            // the opposite order elsewhere could deadlock.
            std::lock_guard tableLock(table.mutex);
            // Messages to the thread itself have no window and are not dropped.
            gone = it->hwnd && !table.FindLive(it->hwnd);
        }
        // Messages for windows that have gone are dropped, never handed out.
        if (gone) {
            it = m_posted.erase(it);
            continue;
        }
        if (Matches(*it, filter, first, last)) {
            msg = *it;
            if (remove)
                m_posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// A paint is made up when taken, from the list of windows that have something to update. The
// update region is only read here, not emptied.
bool ThreadQueue::TakePaint(MSG& msg, HWND filter, UINT first, UINT last, bool remove)
{
    std::lock_guard lock(m_mutex);
    WindowTable& table = WindowTable::Get();
    std::lock_guard tableLock(table.mutex);
    for (auto it = m_paint.begin(); it != m_paint.end();) {
        WindowRecord* rec = table.FindLive(*it);
        if (!rec || rec->update.IsEmpty()) {
            // Cleared together with the entry, since the flag has to say whether the window is in
            // the list.
            if (rec)
                rec->paintQueued = false;
            it = m_paint.erase(it);
            continue;
        }
        MSG candidate{*it, WM_PAINT, 0, 0, MessageTime(), {0, 0}};
        // Hidden windows keep their entry until they are shown, covered ones until they come
        // out from behind.
        if (!table.IsVisible(*rec) || rec->covered || !Matches(candidate, filter, first, last)) {
            ++it;
            continue;
        }
        msg = candidate;
        if (remove) {
            rec->paintQueued = false;
            m_paint.erase(it);
        }
        return true;
    }
    return false;
}

// WM_TIMER is not stored anywhere: it is made here from a timer that is due. With an interval of
// 100 ms, a timer due at 1000 but taken at 1350 is next due at 1450.
bool ThreadQueue::TakeTimer(MSG& msg, HWND filter, UINT first, UINT last, bool remove)
{
    const Clock::time_point now = Clock::now();
    Timer* best = nullptr;
    for (Timer& t : m_timers) {
        if (t.due > now)
            continue;
        MSG candidate{t.hwnd, WM_TIMER, t.id, LPARAM(t.proc), 0, {0, 0}};
        if (!Matches(candidate, filter, first, last))
            continue;
        // The one overdue longest goes first, so a fast timer cannot crowd out a slower one.
        if (!best || t.due < best->due)
            best = &t;
    }
    if (!best)
        return false;
    msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), MessageTime(), {0, 0}};
    // Re-armed from now: a late timer fires once, not once for every period it missed.
    if (remove)
        best->due = now + best->interval;
    return true;
}

int ThreadQueue::MsUntilNextTimer(HWND filter, UINT first, UINT last) const
{
    // Timers the caller filters out must not wake it (a due one would make it spin).
    Clock::time_point next = Clock::time_point::max();
    for (const Timer& t : m_timers) {
        if (Matches(MSG{t.hwnd, WM_TIMER, t.id, 0, 0, {0, 0}}, filter, first, last))
            next = std::min(next, t.due);
    }
    if (next == Clock::time_point::max())
        return -1;
    // Rounded up: with 0.4 ms left, rounding down would give 0 and keep the loop spinning until
    // the timer is due. An overdue timer gives 0, and a distant one at most a day, after which
    // Next works it out again.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return int(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
}

// Waits up to timeoutMs (-1 for no limit) and runs the handlers of what is ready. Slot 0 is the
// wake descriptor, slot 1 the display's and the watches follow, so watched[i] belongs to fds[2 +
// i].
void ThreadQueue::Poll(int timeoutMs)
{
    std::vector<pollfd> fds;
    std::vector<std::pair<int, unsigned>> watched;  // id and generation of fds[2 + i]
    fds.push_back({m_wakeFd, POLLIN, 0});
    // May be negative when the display has no descriptor; poll skips such entries, and the slot
    // keeps the numbering fixed.
    fds.push_back({GetDisplay().EventFd(), POLLIN, 0});
    for (auto& [id, w] : m_watches) {
        // A watch whose handler is running (a nested loop inside it) waits for it to return.
        if (!w->events || w->busy)
            continue;
        fds.push_back({w->fd, ToPoll(w->events), 0});
        watched.emplace_back(id, w->generation);
    }
    int n = poll(fds.data(), fds.size(), timeoutMs);
    // A timeout or a signal; the caller's loop looks at everything again anyway.
    if (n <= 0)
        return;
    if (fds[0].revents)
        DrainWake();
    if (fds[1].fd >= 0 && fds[1].revents)
        GetDisplay().ProcessEvents();
    for (size_t i = 0; i < watched.size(); ++i) {
        short revents = fds[2 + i].revents;
        if (!revents)
            continue;
        auto it = m_watches.find(watched[i].first);
        // Skip watches an earlier handler of this round removed or changed: their readiness is stale.
        if (it == m_watches.end() || it->second->generation != watched[i].second || it->second->busy)
            continue;
        // Holds the entry through the call, so the busy flag can still be cleared if the handler
        // removes its own watch.
        std::shared_ptr<FdWatchEntry> w = it->second;
        // Errors and hang-ups get through even when only reading or writing was asked for.
        unsigned ready = FromPoll(revents) & (w->events | FdError | FdHangup);
        if (!ready)
            continue;
        // Clears the flag when the scope is left by any way, an exception included; left set, it
        // would keep the watch out of every later poll.
        struct Busy {
            FdWatchEntry& w;
            explicit Busy(FdWatchEntry& e) : w(e) { w.busy = true; }
            ~Busy() { w.busy = false; }
        } busy(*w);
        FdHandler handler = w->handler;  // the watch may be removed while its handler runs
        handler(ready);
    }
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // Intervals below 10 ms are raised to 10, so a timer of 0 does not take up the whole loop.
    const auto interval = std::chrono::milliseconds(std::clamp<UINT>(elapse, 10, 0x7fffffff));
    const auto due = Clock::now() + interval;
    for (Timer& t : m_timers) {
        // Setting a timer again for the same window and id changes it in place and starts its time
        // afresh.
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            return id ? id : 1;
        }
    }
    m_timers.push_back(Timer{hwnd, id, interval, due, proc});
    return id ? id : 1;
}

// Because TakeTimer makes the messages on demand, no WM_TIMER of a killed timer is left waiting in
// the queue.
bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    return std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void ThreadQueue::KillTimers(HWND hwnd)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

// All three must match, so once a timer is set again with another procedure the earlier one no
// longer counts.
bool ThreadQueue::IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

// Returns the id for ChangeWatch and Unwatch, or 0 when the descriptor or handler is unusable. The
// counter is shared by all threads, so no two queues give out the same id. The descriptor is not
// closed when the watch goes.
int ThreadQueue::Watch(int fd, unsigned events, FdHandler handler)
{
    static std::atomic<int> next{1};
    if (fd < 0 || !handler)
        return 0;
    int id = next.fetch_add(1);
    auto w = std::make_shared<FdWatchEntry>();
    w->fd = fd;
    w->events = events & (FdRead | FdWrite);
    w->handler = std::move(handler);
    m_watches.emplace(id, std::move(w));
    return id;
}

// Events of 0 pause the watch: Poll leaves it out altogether, errors included.
void ThreadQueue::ChangeWatch(int id, unsigned events)
{
    auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    it->second->events = events & (FdRead | FdWrite);
    // Marks readiness already collected in the current round as stale, so Poll does not call the
    // handler for events it no longer asks for.
    ++it->second->generation;
}

void ThreadQueue::Unwatch(int id)
{
    // May be called from the watch's own handler, as Poll holds the entry and a copy of the
    // handler until it returns.
    m_watches.erase(id);
}
