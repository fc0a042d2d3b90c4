// CModalLoop: a nested message loop, for boxes and dialogs that wait for an answer. It may run
// inside any handler (a descriptor handler, a message delivery, another modal loop) and keeps
// dispatching posted messages, timers and descriptor events until it is ended.
#pragma once

#include "ui/Messages.h"

class CModalLoop {
public:
    // The owner (if any) is disabled while the loop runs and enabled again afterwards.
    explicit CModalLoop(HWND owner = nullptr);
    CModalLoop(const CModalLoop&) = delete;
    CModalLoop& operator=(const CModalLoop&) = delete;

    // Runs until End. Ends early with -1 when `window` (if given) is destroyed or the thread
    // is asked to quit; WM_QUIT is then posted again for the enclosing loop.
    int Run(HWND window = nullptr);
    // DispatchUntilIdle as a modal loop (the owner disabled meanwhile): a box answered
    // without a user stands open this long, as a user's box would.
    void RunUntilIdle();
    // From any handler on the loop's thread.
    void End(int result);
    bool IsRunning() const { return m_running; }

private:
    // Disables the owner and counts the loop as running; undone when it goes.
    class Running;

    HWND m_owner;
    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
};

// Handles what the calling thread has to handle now (posted messages, due timers, ready
// descriptors, paints) and returns once nothing is left; WM_QUIT ends it early and is posted
// again.
void DispatchUntilIdle();
