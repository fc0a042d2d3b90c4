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

CModalLoop::CModalLoop(HWND owner) : m_owner(owner)
{
}

int CModalLoop::Run(HWND window)
{
    if (m_running)
        return -1;
    m_running = true;
    ++t_running;
    m_ended = false;
    m_result = -1;
    const bool disabledOwner = m_owner && IsWindow(m_owner) && IsWindowEnabled(m_owner);
    if (disabledOwner)
        EnableWindow(m_owner, FALSE);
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
    if (disabledOwner && IsWindow(m_owner))
        EnableWindow(m_owner, TRUE);
    m_running = false;
    --t_running;
    return m_result;
}

void CModalLoop::End(int result)
{
    if (!m_running || m_ended)
        return;
    m_ended = true;
    m_result = result;
    // Wakes the loop when End comes from a handler that ran inside GetMessage.
    PostMessage(nullptr, WM_NULL, 0, 0);
}
