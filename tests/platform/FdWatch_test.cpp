// Descriptor watches served by the message loop.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// Owns both ends of a pipe. A value of -1 marks an end that is not open, which lets a test close
// one end itself.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe()
    {
        for (int fd : fds) {
            if (fd >= 0)
                close(fd);
        }
    }
    int Read() const { return fds[0]; }
    void Put(char c = 'x') const { ASSERT_EQ(write(fds[1], &c, 1), 1); }
    // The descriptor is a blocking one: with the pipe empty and its write end open, this waits
    // instead of failing.
    char Take() const
    {
        char c = 0;
        EXPECT_EQ(read(fds[0], &c, 1), 1);
        return c;
    }
};

TEST(FdWatchTest, ReadinessCallsTheHandlerWithWhatIsReady)
{
    Pipe p;
    std::vector<unsigned> calls;
    const int id = WatchFd(p.Read(), FdRead, [&](unsigned ready) {
        // Taking the byte ends the readiness; left unread, it would have the handler called again
        // and the single expected entry would not hold.
        calls.push_back(ready);
        p.Take();
    });
    ASSERT_GT(id, 0);
    p.Put();
    PumpUntil([&] { return !calls.empty(); });
    EXPECT_EQ(calls, std::vector<unsigned>{FdRead});
    UnwatchFd(id);
}

TEST(FdWatchTest, PausedWatchIsNotCalledUntilResumed)
{
    Pipe p;
    int calls = 0;
    const int id = WatchFd(p.Read(), FdRead, [&](unsigned) {
        ++calls;
        p.Take();
    });
    // An empty mask pauses the watch but keeps its id. The byte put meanwhile stays in the pipe,
    // so resuming is enough to deliver it.
    ChangeFdWatch(id, 0);
    p.Put();
    PumpPending();
    EXPECT_EQ(calls, 0);
    ChangeFdWatch(id, FdRead);
    PumpUntil([&] { return calls == 1; });
    UnwatchFd(id);
}

TEST(FdWatchTest, HandlerMayUnwatchItself)
{
    Pipe p;
    int calls = 0;
    // Declared before the watch because the handler captures it by reference and reads it later,
    // when the pump runs.
    int id = 0;
    id = WatchFd(p.Read(), FdRead, [&](unsigned) {
        ++calls;
        UnwatchFd(id);  // the data stays unread: a live watch would be called again
    });
    p.Put();
    PumpUntil([&] { return calls == 1; });
    PumpPending();
    EXPECT_EQ(calls, 1);
}

TEST(FdWatchTest, WatchRemovedOrChangedByAnEarlierHandlerIsNotCalledWithStaleReadiness)
{
    Pipe a, b, c;
    int bCalls = 0, cCalls = 0;
    int bId = 0, cId = 0;
    const int aId = WatchFd(a.Read(), FdRead, [&](unsigned) {
        a.Take();
        UnwatchFd(bId);
        ChangeFdWatch(cId, FdRead);
        // The readiness the round found is gone by the time the next handler would run.
        b.Take();
        c.Take();
    });
    bId = WatchFd(b.Read(), FdRead, [&](unsigned) { ++bCalls; });
    cId = WatchFd(c.Read(), FdRead, [&](unsigned) {
        ++cCalls;
        c.Take();  // would block (and the reaper fire) with stale readiness
    });
    // All three pipes are readable before the pump starts, so one round can find them all ready.
    // The handler of a must run first: it removes b's watch, sets c's mask again to the same value
    // and empties both pipes.
    a.Put();
    b.Put();
    c.Put();
    PumpPending();
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(cCalls, 0);
    UnwatchFd(aId);
    UnwatchFd(cId);
}

TEST(FdWatchTest, HangupIsReportedWithoutAskingForIt)
{
    Pipe p;
    unsigned seen = 0;
    const int id = WatchFd(p.Read(), FdRead, [&](unsigned ready) { seen |= ready; });
    close(p.fds[1]);
    // Keeps the destructor from closing the same number twice, by when it could belong to another
    // descriptor.
    p.fds[1] = -1;
    PumpUntil([&] { return seen != 0; });
    EXPECT_TRUE(seen & FdHangup);
    UnwatchFd(id);
}

TEST(FdWatchTest, BadArgumentsGiveNoWatch)
{
    EXPECT_EQ(WatchFd(-1, FdRead, [](unsigned) {}), 0);
    // Descriptor 0 is a valid number, so the empty handler is what gets this call refused.
    EXPECT_EQ(WatchFd(0, FdRead, FdHandler()), 0);
    ChangeFdWatch(123456, FdRead);  // unknown ids are ignored
    UnwatchFd(123456);
}

TEST(FdWatchTest, WatchesBelongToTheirThread)
{
    Pipe p;
    int calls = 0;
    const int id = WatchFd(p.Read(), FdRead, [&](unsigned) {
        ++calls;
        p.Take();
    });
    p.Put();
    std::thread([] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);  // another thread's loop does not serve it
    }).join();
    // The join has finished the other thread's peek by now, so a count of 0 shows it left the
    // watch alone. The pump on this thread then delivers the byte.
    EXPECT_EQ(calls, 0);
    PumpUntil([&] { return calls == 1; });
    UnwatchFd(id);
}

}  // namespace
