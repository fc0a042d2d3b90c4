// A deadline (for a connection that may stay silent, the end of a listener's
// pause): a timer on the network window, named by this object's address, that
// fires once. Destroying the
// object stops it, so an expiry never reaches a connection that has gone.
#pragma once

#include "base/Types.h"

#include <functional>

class IdleTimeout {
public:
    IdleTimeout() = default;
    ~IdleTimeout() { Stop(); }
    IdleTimeout(const IdleTimeout&) = delete;
    IdleTimeout& operator=(const IdleTimeout&) = delete;

    // (Re)starts the deadline. expired runs once, from the message loop, and
    // may delete the owner of this object. Without a network window there is
    // no deadline.
    void Start(UINT milliseconds, std::function<void()> expired);
    void Stop();
    BOOL IsRunning() const { return m_window != nullptr; }

private:
    static void Fire(HWND window, UINT message, UINT_PTR id, DWORD time);

    HWND m_window = nullptr;
    std::function<void()> m_expired;
};
