/*
 * Signals and calls to RequestQuit add one to an eventfd, and the loop watching it does the
 * closing, so the signal handler needs little more than an atomic load and a write. Until
 * WatchQuitRequests has made the eventfd, RequestQuit drops its request. Afterwards the descriptor
 * stays open, so requests written while no loop watches stay in its count.
 */
#include "ui/QuitRequests.h"

#include "ui/FdWatch.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/WindowApi.h"
#include "ui/Wnd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

// Read by the signal handler: a lock-free atomic is safe there.
std::atomic<int> g_requests{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int)
{
    // The signal may land between a failed call and the interrupted code's look at errno, which
    // the write could change.
    const int saved = errno;
    RequestQuit();
    errno = saved;
}

void InstallHandlers()
{
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        perror("kestrin: eventfd for quit requests");
        return;
    }
    // Stored before the handlers go in, so that the first signal already finds the descriptor.
    g_requests.store(fd);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

void OnRequest(int fd)
{
    // One read takes the whole count and sets it back to 0: three requests made before the loop
    // wakes give 3 here and a single close.
    uint64_t count;
    while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    // Posted, not sent: the close may open boxes, which must not run inside this handler.
    CWinApp* app = AfxGetApp();
    const HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (main && IsWindow(main))
        PostMessage(main, WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

}  // namespace

int WatchQuitRequests()
{
    static std::once_flag once;
    std::call_once(once, InstallHandlers);
    const int fd = g_requests.load();
    if (fd < 0)
        return 0;
    return WatchFd(fd, FdRead, [fd](unsigned) { OnRequest(fd); });
}

void RequestQuit()
{
    const int fd = g_requests.load(std::memory_order_relaxed);
    if (fd < 0)
        return;
    const uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}
