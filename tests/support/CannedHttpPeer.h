// A web server stand-in for unit tests of the HTTP client code: it listens on a free loopback
// port and answers every connection with the same exact bytes, after reading the request up to
// its blank line. It can also stay silent, or drip its answer a byte at a time, to show that the
// client's waits are bounded. A thread of its own serves it; every wait of its own is bounded.
//
//     CannedHttpPeer peer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi");
//     ... the client fetches from 127.0.0.1:peer.Port() ...
//     EXPECT_EQ(peer.Requests().at(0), "GET / HTTP/1.0\r\nHost: ...\r\n\r\n");
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CannedHttpPeer {
public:
    enum class Mode {
        answer,  // the answer at once, then the connection is closed
        silent,  // accepts and reads, says nothing, keeps the connection open
        drip,    // the answer one byte at a time, kDripInterval apart
        paused,  // the answer's first pauseAt bytes, then after kDripInterval the rest
    };
    static constexpr std::chrono::milliseconds kDripInterval{50};

    explicit CannedHttpPeer(std::string answer, Mode mode = Mode::answer, size_t pauseAt = 0);
    ~CannedHttpPeer();
    CannedHttpPeer(const CannedHttpPeer&) = delete;
    CannedHttpPeer& operator=(const CannedHttpPeer&) = delete;

    uint16_t Port() const { return m_port; }
    // "127.0.0.1:port".
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The requests received so far, each as sent (up to and including its blank line).
    std::vector<std::string> Requests() const;

private:
    void Run();
    void Serve(int client);
    // Waits for the descriptor (or the stop signal); false when stopping or after 10 s.
    bool WaitFor(int fd, short events) const;

    std::string m_answer;
    Mode m_mode;
    size_t m_pauseAt;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
