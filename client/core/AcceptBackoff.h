// A listener whose accept fails for want of a descriptor (or memory) leaves the
// connection waiting, so it would be told of it again at once and spin the
// message loop. After such a failure it stops listening for a while instead.
#pragma once

#include "base/Types.h"
#include "core/IdleTimeout.h"

class CAsyncSocket;

class AcceptBackoff {
public:
    static constexpr UINT PauseMilliseconds = 500;

    explicit AcceptBackoff(CAsyncSocket& listener) : m_listener(listener) {}

    // Called after a failed Accept with the socket error it left.
    void Failed(int socketError);
    BOOL IsPaused() const { return m_resume.IsRunning(); }

private:
    CAsyncSocket& m_listener;
    IdleTimeout m_resume;
};
