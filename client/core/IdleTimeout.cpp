/*
 * Runs one-shot deadlines on Windows timers: the object's address serves as the timer id, which
 * lets the static callback find the object again.
 */
#include "core/IdleTimeout.h"

#include "core/GlobalState.h"
#include "ui/Timers.h"
#include "ui/WindowApi.h"

void IdleTimeout::Start(UINT milliseconds, std::function<void()> expired)
{
    Stop();
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    if (!IsWindow(g_state.networkWnd) || ::SetTimer(g_state.networkWnd, id, milliseconds, &IdleTimeout::Fire) == 0)
        return;
    m_window = g_state.networkWnd;
    m_expired = std::move(expired);
}

void IdleTimeout::Stop()
{
    if (m_window)
        ::KillTimer(m_window, reinterpret_cast<UINT_PTR>(this));
    m_window = nullptr;
    m_expired = nullptr;
}

void IdleTimeout::Fire(HWND, UINT, UINT_PTR id, DWORD)
{
    // The timer dies with the object, so the id still names a live one.
    auto* self = reinterpret_cast<IdleTimeout*>(id);
    // Taken out before Stop, which clears m_expired and kills the otherwise repeating timer; the
    // callback runs last, since it may delete self.
    std::function<void()> expired = std::move(self->m_expired);
    self->Stop();
    if (expired)
        expired();
}
