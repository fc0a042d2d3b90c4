// A peer on a thread of its own for tests of the client's listeners: it connects to a loopback
// port, sends bytes (chunk by chunk) and reads until the client closes, so that the test's
// thread is free to run the message loop. Every wait is bounded.
#pragma once

#include "base/Types.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class RawPeer {
public:
    // chunks are sent one by one, a little apart, so that they arrive in separate reads.
    RawPeer(uint16_t port, std::vector<std::string> chunks);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Done() const { return m_done; }
    // The client closed the connection (as opposed to the wait running out).
    bool ClosedByClient() const { return m_closed; }
    bool Connected() const { return m_connected; }
    std::string Reply() const { return m_done ? m_reply : std::string(); }

private:
    void Run(uint16_t port, const std::vector<std::string>& chunks);

    DWORD m_owner;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_connected{false};
    std::string m_reply;
    std::thread m_thread;
};
