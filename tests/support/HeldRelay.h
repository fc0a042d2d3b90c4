// A loopback port that holds a client's connection until released, then relays it to a server
// on another loopback port: what a client shows while it is connecting can be looked at.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class HeldRelay {
public:
    explicit HeldRelay(uint16_t target);
    ~HeldRelay();
    HeldRelay(const HeldRelay&) = delete;
    HeldRelay& operator=(const HeldRelay&) = delete;
    // The port to connect to; 0 when none could be had.
    uint16_t Port() const { return m_port; }
    bool Accepted() const { return m_accepted; }
    void Release() { m_release = true; }

private:
    void Run();

    uint16_t m_target;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_accepted{false}, m_release{false}, m_stop{false};
    std::thread m_thread;
};
