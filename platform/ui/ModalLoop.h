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
    // From any handler on the loop's thread.
    void End(int result);
    bool IsRunning() const { return m_running; }

private:
    HWND m_owner;
    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
};
