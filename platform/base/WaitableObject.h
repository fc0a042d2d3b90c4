// For the platform's own code: the object behind a HANDLE.
#pragma once

#include "base/Handle.h"
#include "base/LastError.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class WaitableObject {
public:
    virtual ~WaitableObject() = default;

    // True when signalled within the time; an auto-reset object is reset by it.
    bool Wait(DWORD milliseconds);
    void Signal();
    void Reset();
    bool IsSignalled();

protected:
    explicit WaitableObject(bool autoReset = false, bool signalled = false)
        : m_autoReset(autoReset), m_signalled(signalled) {}

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    const bool m_autoReset;
    bool m_signalled;
};

// A new handle for the object.
HANDLE NewHandle(std::shared_ptr<WaitableObject> object);
// The object behind a handle, or nullptr (with ERROR_INVALID_HANDLE set).
std::shared_ptr<WaitableObject> HandleObject(HANDLE handle);

// The object behind a handle when it is of kind T, else nullptr (ERROR_INVALID_HANDLE).
template <typename T>
std::shared_ptr<T> HandleObjectOf(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(HandleObject(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}
