/*
 * Runs a message loop nested inside a handler until End is called, or drains what is pending when
 * no answer is awaited. Both loop methods hold a Running guard for as long as they dispatch; it
 * disables the owner and raises a count kept per thread. End only records the result and sets a
 * flag, so it also posts an empty message to make Run test that flag again.
 */
#include "ui/ModalLoop.h"

#include "ui/Delivery.h"
#include "ui/MessageLoop.h"
#include "ui/WinThread.h"
#include "ui/WindowApi.h"

namespace {
thread_local int t_running = 0;
}

void WakeModalLoops()
{
    if (t_running > 0)
        PostMessage(nullptr, WM_NULL, 0, 0);
}

class CModalLoop::Running {
public:
    // Remembers whether this guard did the disabling, so that an owner already disabled by an
    // enclosing loop is not enabled too early.
    explicit Running(CModalLoop& loop)
        : m_loop(loop), m_disabledOwner(loop.m_owner && IsWindow(loop.m_owner) && IsWindowEnabled(loop.m_owner))
    {
        m_loop.m_running = true;
        ++t_running;
        if (m_disabledOwner)
            EnableWindow(m_loop.m_owner, FALSE);
    }
    ~Running()
    {
        if (m_disabledOwner && IsWindow(m_loop.m_owner))
            EnableWindow(m_loop.m_owner, TRUE);
        m_loop.m_running = false;
        --t_running;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    CModalLoop& m_loop;
    bool m_disabledOwner;
};

CModalLoop::CModalLoop(HWND owner) : m_owner(owner)
{
}

int CModalLoop::Run(HWND window)
{
    if (m_running)
        return -1;
    Running running(*this);
    m_ended = false;
    // Stays the answer when the window vanishes before End was called.
    m_result = -1;
    MSG msg;
    while (!m_ended) {
        if (window && !IsWindow(window))
            break;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            m_result = -1;
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return m_result;
}

void CModalLoop::RunUntilIdle()
{
    if (m_running)
        return;
    Running running(*this);
    DispatchUntilIdle();
}

void DispatchUntilIdle()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void CModalLoop::End(int result)
{
    if (!m_running || m_ended)
        return;
    // The first End wins: later calls return above and cannot change the result.
    m_ended = true;
    m_result = result;
    // Wakes the loop when End comes from a handler that ran inside GetMessage.
    PostMessage(nullptr, WM_NULL, 0, 0);
}
