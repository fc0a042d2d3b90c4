/*
 * Plays the receiving end of a transfer on its own thread: connect, read, fold the bytes into a
 * checksum, acknowledge, and stop at the wanted size, an early close, a hold that runs out or the
 * deadline. Progress is published through atomics. The thread that built the peer is sent an empty
 * message when a hold begins and when the run ends, so that its message loop wakes and can look
 * again.
 */
#include "support/DccReceiverPeer.h"

#include "base/Thread.h"
#include "ui/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint64_t kOffset = 14695981039346656037ULL, kPrime = 1099511628211ULL;

uint64_t Fold(uint64_t hash, const char* data, std::size_t length)
{
    // The hash is carried from call to call, so the result doesn't depend on how recv split the
    // stream. The cast keeps bytes from 0x80 up from being sign-extended into the upper bits.
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * kPrime;
    return hash;
}

}  // namespace

uint64_t DccReceiverPeer::ChecksumOf(const std::string& bytes)
{
    return Fold(kOffset, bytes.data(), bytes.size());
}

DccReceiverPeer::DccReceiverPeer(uint16_t port, Options options) : m_options(options), m_owner(GetCurrentThreadId())
{
    m_thread = std::thread([this, port] { Run(port); });
}

DccReceiverPeer::~DccReceiverPeer()
{
    m_thread.join();
}

void DccReceiverPeer::Release()
{
    {
        // Set under the lock so that the waiting thread can't miss it between testing the flag and
        // going to sleep. The flag stays set, so a Release before the hold lets it pass at once.
        std::lock_guard<std::mutex> lock(m_holdLock);
        m_released = true;
    }
    m_holdEnd.notify_all();
}

void DccReceiverPeer::Run(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_options.holdAt != ~ULONGLONG(0)) {
        const int small = 65536;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint64_t hash = kOffset;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        m_connected = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<char> buffer(1024 * 1024);
        ULONGLONG count = 0;
        // The inner min keeps the unsigned subtraction from wrapping: size 100 with start 150
        // gives 0, and nothing is read.
        const ULONGLONG wanted = m_options.size - std::min(m_options.size, m_options.start);
        while (count < wanted && count < m_options.closeAt) {
            if (count >= m_options.holdAt && !m_holding) {
                m_holding = true;
                PostThreadMessage(m_owner, WM_NULL, 0, 0);
                std::unique_lock<std::mutex> lock(m_holdLock);
                if (!m_holdEnd.wait_until(lock, deadline, [this] { return m_released; }))
                    break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0)
                break;
            // Caps the read so that the count lands exactly on holdAt or closeAt: at 900 with
            // holdAt 1000, at most 100 bytes are taken.
            const std::size_t room =
                std::size_t(std::min({ULONGLONG(buffer.size()), m_options.closeAt - count,
                                      count < m_options.holdAt ? m_options.holdAt - count : ~ULONGLONG(0)}));
            const ssize_t got = recv(fd, buffer.data(), room, 0);
            if (got <= 0) {
                m_closedByClient = true;
                break;
            }
            count += ULONGLONG(got);
            hash = Fold(hash, buffer.data(), std::size_t(got));
            if (m_options.keepBytes)
                m_bytes.append(buffer.data(), std::size_t(got));
            m_count = count;
            if (m_options.acknowledge) {
                // The total includes the resume position and wraps at 2^32, so 4294967301 goes out
                // as the bytes 0, 0, 0, 5.
                const uint32_t total = uint32_t(m_options.start + count);
                const unsigned char ack[4] = {(unsigned char)(total >> 24), (unsigned char)(total >> 16),
                                              (unsigned char)(total >> 8), (unsigned char)total};
                send(fd, ack, 4, MSG_NOSIGNAL);
            }
        }
    }
    m_checksum = hash;
    close(fd);
    // Set after the checksum and the bytes are final; Bytes() reads the unguarded string only once
    // this is true.
    m_done = true;
    PostThreadMessage(m_owner, WM_NULL, 0, 0);
}
