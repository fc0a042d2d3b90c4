// Nested modal loops: entered from inside handlers, they keep serving posted messages, timers
// and descriptor events, and disable their owner.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

class HandlerWnd : public CWnd {
public:
    // Gets timers and messages from WM_USER up, which are then answered with 0. While it is empty
    // they go to CWnd.
    std::function<void(UINT, WPARAM)> on;

    BOOL CreateHidden(CWnd* owner = nullptr)
    {
        return CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, owner, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_TIMER is numbered below WM_USER and has to be named separately.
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
    // Lets the handlers reach the loop, which lives on the stack of the outer delivery. Null means
    // that no loop is running.
    CModalLoop* running = nullptr;
    bool timerSeen = false, postSeen = false, fdSeen = false;
    // Called after each of the three events. Their order is not fixed, so whichever comes last
    // ends the loop.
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
        // Run is called inside this branch, so the same lambda is entered again for the post and
        // the timer while this call is still on the stack.
        if (message == WM_USER) {  // the outer delivery opens the box
            CModalLoop loop(owner.m_hWnd);
            running = &loop;
            w.SetTimer(1, 10);
            w.PostMessage(WM_USER + 1);
            // Joined before Run starts, so the byte is already in the pipe when the loop first
            // looks at the descriptor.
            std::thread([fd = fds[1]] { EXPECT_EQ(write(fd, "x", 1), 1); }).join();
            result = loop.Run();
            // The loop object is about to go out of scope, so the pointer must not outlive this
            // branch.
            running = nullptr;
            seen.push_back("ended");
        } else if (message == WM_USER + 1) {
            ownerDisabledInside = !owner.IsWindowEnabled();
            seen.push_back("post");
            postSeen = true;
            maybeEnd();
        } else if (message == WM_TIMER && wParam == 1) {
            // A timer repeats until it is killed; a second tick would add another entry and upset
            // the count of four below.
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
    // One entry for each kind of event, plus "ended".
    EXPECT_EQ(seen.size(), 4u);
    UnwatchFd(watch);
    close(fds[0]);
    close(fds[1]);
    owner.DestroyWindow();
    w.DestroyWindow();
}

// What waits when a box or dialog without a user opens: a posted message, a due timer and a
// ready descriptor, each noting whether the owner was disabled (a modal loop ran it).
class WaitingWork {
public:
    WaitingWork()
    {
        EXPECT_TRUE(owner.CreateHidden());
        EXPECT_TRUE(m_window.CreateHidden());
        EXPECT_EQ(pipe(m_fds), 0);
        m_watch = WatchFd(m_fds[0], FdRead, [this](unsigned) {
            char c;
            EXPECT_EQ(read(m_fds[0], &c, 1), 1);
            Note("descriptor");
        });
        m_window.on = [this](UINT message, WPARAM) {
            if (message == WM_TIMER)
                m_window.KillTimer(1);
            Note(message == WM_TIMER ? "timer" : "post");
        };
    }
    ~WaitingWork()
    {
        UnwatchFd(m_watch);
        close(m_fds[0]);
        close(m_fds[1]);
    }

    // Call this right before the box or dialog opens. Nothing pumps during the 20 ms sleep, so the
    // 10 ms timer is overdue but unhandled when the modal loop starts, along with the post and the
    // byte in the pipe.
    void Arm()
    {
        m_window.PostMessage(WM_USER + 1);
        m_window.SetTimer(1, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(write(m_fds[1], "x", 1), 1);
    }
    // Returns a sorted copy, because the order in which the kinds are served is not promised.
    // kEveryKind is in alphabetical order to match.
    std::vector<std::string> Seen() const
    {
        std::vector<std::string> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    HandlerWnd owner;
    std::vector<std::string> seen;
    // Once false it stays false. It is also true when nothing ran at all, so it means something
    // only together with a check of what was seen.
    bool allInsideTheLoop = true;

private:
    void Note(const char* what)
    {
        seen.push_back(what);
        // A modal loop disables its owner, so an enabled owner means that this work ran outside
        // the loop.
        if (owner.IsWindowEnabled())
            allInsideTheLoop = false;
    }

    HandlerWnd m_window;
    int m_fds[2] = {-1, -1};
    int m_watch = 0;
};

const std::vector<std::string> kEveryKind{"descriptor", "post", "timer"};

TEST(ModalLoopTest, AHeadlessBoxHandlesWhatWaitsBeforeItAnswers)
{
    HeadlessBoxes boxes;
    WaitingWork work;
    boxes.ExpectBox(IDYES);
    work.Arm();
    EXPECT_EQ(MessageBox(work.owner.m_hWnd, "Really?", "Question", MB_YESNO), IDYES);
    EXPECT_EQ(work.Seen(), kEveryKind);
    EXPECT_TRUE(work.allInsideTheLoop);
    EXPECT_TRUE(work.owner.IsWindowEnabled());
}

TEST(ModalLoopTest, ABoxOpenedInsideAnotherBoxsLoopIsAnsweredFirst)
{
    HeadlessBoxes boxes;
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    int inner = 0;
    w.on = [&](UINT, WPARAM) { inner = MessageBox(nullptr, "Inner", "Inner", MB_OKCANCEL); };
    // Answers are used up in the order in which the boxes ask for them. The outer box first
    // handles the posted message, which opens the inner one, so the inner box takes IDCANCEL and
    // the outer one IDOK.
    boxes.ExpectBox(IDCANCEL);
    boxes.ExpectBox(IDOK);
    w.PostMessage(WM_USER + 1);
    EXPECT_EQ(MessageBox(nullptr, "Outer", "Outer", MB_OKCANCEL), IDOK);
    EXPECT_EQ(inner, IDCANCEL);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Inner");
}

const DialogItemTemplate kItems[] = {
    {"BUTTON", IDOK, 10, 30, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 50, "Waiting", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(9702, kTemplate)};
// Registered during static initialisation, so the dialog can be found by its number 9702 when the
// test runs.
const ResourceRegistration kRegistration(kEntries);

TEST(ModalLoopTest, AnAutomatedDialogIsAnsweredAfterItsLoopHandledWhatWaits)
{
    HeadlessDialogs dialogs;
    WaitingWork work;
    std::vector<std::string> seenAtTheAnswer;
    dialogs.ExpectDialog("Waiting", [&](DialogDriver& d) {
        // Copied at the moment of the answer, so work done only after the click would not count.
        seenAtTheAnswer = work.Seen();
        d.Click(IDOK);
    });
    work.Arm();
    CDialog dialog(9702, CWnd::FromHandle(work.owner.m_hWnd));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seenAtTheAnswer, kEveryKind);
    EXPECT_TRUE(work.allInsideTheLoop);
}

TEST(ModalLoopTest, LoopsNestInsideEachOther)
{
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    std::vector<CModalLoop*> stack;
    std::vector<int> results;
    // WM_USER opens a loop for its depth and posts the next message. Depths 0 to 3 each open one,
    // then WM_USER + 1 ends the innermost with 100. On the way out depth 3 ends its outer loop
    // with 3, depth 2 with 2 and depth 1 with 1, which gives 100, 3, 2, 1.
    w.on = [&](UINT message, WPARAM depth) {
        if (message == WM_USER + 1) {
            stack.back()->End(100);
            return;
        }
        CModalLoop loop;
        stack.push_back(&loop);
        w.PostMessage(depth < 3 ? WM_USER : WM_USER + 1, depth + 1);
        results.push_back(loop.Run());
        // The finished loop has to leave the stack first, so that back() is the loop around it.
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
    // A quit message makes Run return -1 and is put back into the queue, so that the loop outside
    // sees it too.
    EXPECT_EQ(loop.Run(), -1);
    MSG msg;
    // PeekMessage returns TRUE for any message it finds, WM_QUIT included, unlike GetMessage.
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
    // The loop notices that its window is gone and returns -1, which is no button's id.
    EXPECT_EQ(w.RunModalLoop(), -1);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(ModalLoopTest, EndModalLoopGivesTheResult)
{
    HandlerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.on = [&](UINT message, WPARAM) {
        if (message == WM_USER + 1) {
            // True while the loop runs; after EndModalLoop it is false, as checked below.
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
