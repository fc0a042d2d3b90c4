/*
 * Keeps a table from handle values to shared waitable objects and lets threads block on those
 * objects. NewHandle enters an object, WaitForSingleObject copies its shared pointer out through
 * HandleObject, and CloseHandle takes the entry away. g_lock guards the table and each object's
 * m_lock guards its signal state; a wait starts after g_lock is released, so a blocked thread
 * holds up no other handle call.
 */
#include "base/WaitableObject.h"

#include "base/LastError.h"

#include <chrono>
#include <unordered_map>

namespace {

std::mutex g_lock;
std::unordered_map<uintptr_t, std::shared_ptr<WaitableObject>> g_handles;
uintptr_t g_nextHandle = 0x100;

}  // namespace

bool WaitableObject::Wait(DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const auto signalled = [this] { return m_signalled; };
    if (milliseconds == INFINITE)
        m_changed.wait(lock, signalled);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return false;
    // Still under m_lock, so with auto-reset one waiter consumes the signal; the others that
    // notify_all woke find m_signalled false and go on waiting.
    if (m_autoReset) m_signalled = false;
    return true;
}

void WaitableObject::Signal()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_signalled = true;
    }
    m_changed.notify_all();
}

void WaitableObject::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled = false;
}

bool WaitableObject::IsSignalled()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_signalled;
}

HANDLE NewHandle(std::shared_ptr<WaitableObject> object)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const uintptr_t id = g_nextHandle;
    g_nextHandle += 4;
    g_handles.emplace(id, std::move(object));
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<WaitableObject> HandleObject(HANDLE handle)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto found = g_handles.find(reinterpret_cast<uintptr_t>(handle));
        if (found != g_handles.end()) return found->second;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // This copy keeps the object alive until the wait ends, even if another thread closes the
    // handle meanwhile.
    auto object = HandleObject(handle);
    if (!object) return WAIT_FAILED;
    return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<WaitableObject> object;  // released outside the lock
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto found = g_handles.find(reinterpret_cast<uintptr_t>(handle));
        if (found == g_handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(found->second);
        g_handles.erase(found);
    }
    return TRUE;
}
