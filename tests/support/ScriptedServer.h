// A small scripted IRC server for tests: it listens on a free loopback port, takes one client
// and, on the test's word, sends it exact bytes (any split, any garbage) or closes. What the
// client sends is collected as lines. It runs on a thread of its own and wakes the creating
// thread's message loop after every event, so that PumpUntil sees the change at once.
//
//     ScriptedServer server;
//     ... the client connects to server.Port() ...
//     ASSERT_TRUE(PumpUntil([&] { return server.HasLine("NICK kestrin"); }));
//     server.Send(":irc.test 001 kestrin :Welcome\r\n");
//     server.Close();
#pragma once

#include "base/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    // receiveBuffer: the socket's receive buffer size for the client's connection (0: the
    // system's), so that a test can make the client's sends back up.
    explicit ScriptedServer(int receiveBuffer = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    uint16_t Port() const { return m_port; }
    // A loopback port that had a server a moment ago and has none now: connections are refused.
    static uint16_t ClosedPort();

    // Queued for the server thread, in order.
    void Send(std::string bytes);
    void Close();
    // While paused, the server reads nothing from the client.
    void PauseReading(bool paused);

    bool Accepted() const { return m_accepted; }
    // The client closed its end.
    bool ClientClosed() const { return m_clientClosed; }
    // Every sent item has gone out.
    bool Idle() const;
    std::vector<std::string> Lines() const;
    bool HasLine(const std::string& line) const;
    // Bytes received from the client so far.
    std::size_t ReceivedBytes() const { return m_receivedBytes; }

private:
    struct Item {
        bool close;
        std::string bytes;
    };

    void Run();
    void Wake() const;
    void Take(const char* data, std::size_t size);

    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    uint16_t m_port = 0;
    int m_receiveBuffer;
    DWORD m_owner;
    mutable std::mutex m_mutex;
    std::deque<Item> m_items;
    std::vector<std::string> m_lines;
    std::string m_partial;
    std::atomic<bool> m_accepted{false};
    std::atomic<bool> m_clientClosed{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_receivedBytes{0};
    std::thread m_thread;
};
