// Nested modal loops: entered from inside handlers, they keep serving posted messages, timers
// and descriptor events, and disable their owner.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

class HandlerWnd : public CWnd {
public:
    std::function<void(UINT, WPARAM)> on;

    BOOL CreateHidden(CWnd* owner = nullptr)
    {
        return CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, owner, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if ((message >= WM_USER || message == WM_TIMER) && on) {
            on(message, wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(ModalLoopTest, NestedLoopInsideAHandlerServesPostsTimersAndDescriptors)
{
    HandlerWnd owner, w;
    ASSERT_TRUE(owner.CreateHidden());
    ASSERT_TRUE(w.CreateHidden());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    std::vector<std::string> seen;
    bool ownerDisabledInside = false;
    int result = 0;
    CModalLoop* running = nullptr;
    bool timerSeen = false, postSeen = false, fdSeen = false;
    auto maybeEnd = [&] {
        if (timerSeen && postSeen && fdSeen && running)
            running->End(IDOK);
    };
    const int watch = WatchFd(fds[0], FdRead, [&](unsigned) {
        char c;
        EXPECT_EQ(read(fds[0], &c, 1), 1);
        seen.push_back("fd");
        fdSeen = true;
        maybeEnd();
    });
    w.on = [&](UINT message, WPARAM wParam) {
        if (message == WM_USER) {  // the outer delivery opens the box
            CModalLoop loop(owner.m_hWnd);
            running = &loop;
            w.SetTimer(1, 10);
            w.PostMessage(WM_USER + 1);
            std::thread([fd = fds[1]] { EXPECT_EQ(write(fd, "x", 1), 1); }).join();
            result = loop.Run();
            running = nullptr;
            seen.push_back("ended");
        } else if (message == WM_USER + 1) {
            ownerDisabledInside = !owner.IsWindowEnabled();
            seen.push_back("post");
            postSeen = true;
            maybeEnd();
        } else if (message == WM_TIMER && wParam == 1) {
            w.KillTimer(1);
            seen.push_back("timer");
            timerSeen = true;
            maybeEnd();
        }
    };
    w.SendMessage(WM_USER);

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "ended");
    EXPECT_EQ(seen.size(), 4u);
    UnwatchFd(watch);
    close(fds[0]);
    close(fds[1]);
    owner.DestroyWindow();
    w.DestroyWindow();
}

TEST(ModalLoopTest, LoopsNestInsideEachOther)
{
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    std::vector<CModalLoop*> stack;
    std::vector<int> results;
    w.on = [&](UINT message, WPARAM depth) {
        if (message == WM_USER + 1) {
            stack.back()->End(100);
            return;
        }
        CModalLoop loop;
        stack.push_back(&loop);
        w.PostMessage(depth < 3 ? WM_USER : WM_USER + 1, depth + 1);
        results.push_back(loop.Run());
        stack.pop_back();
        // Each loop, once its inner loop has returned, is ended from the handler it runs.
        if (!stack.empty())
            stack.back()->End(int(depth));
    };
    w.SendMessage(WM_USER, 0);
    EXPECT_EQ(results, (std::vector<int>{100, 3, 2, 1}));
    w.DestroyWindow();
}

TEST(ModalLoopTest, QuitEndsTheLoopAndReachesTheOuterLoop)
{
    CModalLoop loop;
    PostQuitMessage(4);
    EXPECT_EQ(loop.Run(), -1);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST(ModalLoopTest, DestroyingTheLoopsWindowEndsIt)
{
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.on = [&](UINT message, WPARAM) {
        if (message == WM_USER + 1)
            w.DestroyWindow();
    };
    w.PostMessage(WM_USER + 1);
    EXPECT_EQ(w.RunModalLoop(), -1);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(ModalLoopTest, EndModalLoopGivesTheResult)
{
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.on = [&](UINT message, WPARAM) {
        if (message == WM_USER + 1) {
            EXPECT_TRUE(w.ContinueModal());
            w.EndModalLoop(IDYES);
        }
    };
    w.PostMessage(WM_USER + 1);
    EXPECT_EQ(w.RunModalLoop(), IDYES);
    EXPECT_FALSE(w.ContinueModal());
    w.DestroyWindow();
}

}  // namespace
