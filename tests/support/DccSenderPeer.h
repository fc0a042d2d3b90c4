// The other user's side of a DCC SEND, for tests of the client's receive: a thread that listens on
// a loopback port, takes the client's connection and sends the file's bytes (a fixed pattern, so
// any size needs no memory), reading the client's 4-byte acknowledgements. It may send more than
// the size, close early or stop sending, as hostile or broken peers do. Every wait is bounded.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DccSenderPeer {
public:
    enum class After { AwaitLastAck, Close, Stall };
    struct Script {
        ULONGLONG size = 0;                 // the file's size
        ULONGLONG start = 0;                // where sending begins (an agreed resume)
        ULONGLONG extra = 0;                // bytes sent beyond the size
        ULONGLONG stopAt = ~ULONGLONG(0);   // the offset where sending stops early
        After after = After::AwaitLastAck;
        bool acceptTwice = false;           // after the first connection, wait for a second one
    };

    explicit DccSenderPeer(Script script);
    ~DccSenderPeer();
    DccSenderPeer(const DccSenderPeer&) = delete;
    DccSenderPeer& operator=(const DccSenderPeer&) = delete;

    // The byte of the pattern at a file offset.
    static unsigned char ByteAt(ULONGLONG offset);
    // The pattern from offset on.
    static std::string Bytes(ULONGLONG offset, std::size_t count);

    uint16_t Port() const { return m_port; }
    bool Accepted() const { return m_accepted; }
    // Every byte meant to go went out.
    bool SentAll() const { return m_sentAll; }
    bool Done() const { return m_done; }
    // The client closed the connection.
    bool ClosedByClient() const { return m_closedByClient; }
    // A second connection came (acceptTwice).
    bool SecondConnection() const { return m_second; }
    std::vector<uint32_t> Acks() const;
    // Ends a stall.
    void Finish() { m_finish = true; }

private:
    void Run();
    void Serve(int fd);
    void ReadAcks(int fd, std::string& pending);

    Script m_script;
    DWORD m_owner;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_accepted{false};
    std::atomic<bool> m_sentAll{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_closedByClient{false};
    std::atomic<bool> m_second{false};
    std::atomic<bool> m_finish{false};
    mutable std::mutex m_lock;
    std::vector<uint32_t> m_acks;
    std::thread m_thread;
};
