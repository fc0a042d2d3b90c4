// The other user's side of a DCC SEND that the client offers: a thread that connects to the
// client's listening port, reads the file, answers each read with the running total as peers do
// (4 bytes, modulo 2^32, most significant first) and closes once the whole file is there. It
// keeps a checksum, and the bytes themselves when asked. Every wait is bounded.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class DccReceiverPeer {
public:
    struct Options {
        ULONGLONG size = 0;                 // the file's size as offered
        ULONGLONG start = 0;                // an agreed resume position
        bool acknowledge = true;
        bool keepBytes = true;
        ULONGLONG closeAt = ~ULONGLONG(0);  // closes early, having read this far
        // Having read this far, reads no more until Release (with a small receive buffer, so
        // that little more is on its way).
        ULONGLONG holdAt = ~ULONGLONG(0);
    };

    DccReceiverPeer(uint16_t port, Options options);
    ~DccReceiverPeer();
    DccReceiverPeer(const DccReceiverPeer&) = delete;
    DccReceiverPeer& operator=(const DccReceiverPeer&) = delete;

    bool Connected() const { return m_connected; }
    bool Done() const { return m_done; }
    // What arrived (when kept), how much, and an FNV-1a checksum of it.
    std::string Bytes() const { return m_done ? m_bytes : std::string(); }
    ULONGLONG Count() const { return m_count; }
    uint64_t Checksum() const { return m_checksum; }
    bool ClosedByClient() const { return m_closedByClient; }
    // Holding at holdAt, and the end of the hold.
    bool Holding() const { return m_holding; }
    void Release();

    // The checksum of a string, as Checksum() computes it.
    static uint64_t ChecksumOf(const std::string& bytes);

private:
    void Run(uint16_t port);

    Options m_options;
    DWORD m_owner;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_closedByClient{false};
    std::atomic<bool> m_holding{false};
    std::mutex m_holdLock;
    std::condition_variable m_holdEnd;
    bool m_released = false;
    std::atomic<ULONGLONG> m_count{0};
    std::atomic<uint64_t> m_checksum{0};
    std::string m_bytes;
    std::thread m_thread;
};
