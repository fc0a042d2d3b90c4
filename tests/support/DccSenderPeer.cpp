/*
 * Plays the offering side of a DCC SEND: listens on loopback, accepts the client and sends
 * generated bytes while collecting the acknowledgements that come back. The script sets where
 * sending starts and ends and what happens afterwards. The work runs on one thread, which sends
 * its creator an empty message when it is done; the mutex guards the list of acknowledgements.
 */
#include "support/DccSenderPeer.h"

#include "base/Thread.h"
#include "ui/MessageLoop.h"

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr auto kLimit = std::chrono::seconds(30);

int LeftMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<long long>(0, left.count()));
}

}  // namespace

unsigned char DccSenderPeer::ByteAt(ULONGLONG offset)
{
    // Content depends on the offset alone, so a test can work out any range without a file. The
    // product's low byte repeats every 256 bytes; the shifts make later stretches differ: offset 0
    // gives 0, offset 512 gives 1.
    return (unsigned char)((offset * 131) ^ (offset >> 9) ^ (offset >> 23));
}

std::string DccSenderPeer::Bytes(ULONGLONG offset, std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = char(ByteAt(offset + i));
    return bytes;
}

DccSenderPeer::DccSenderPeer(Script script) : m_script(script), m_owner(GetCurrentThreadId())
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the system pick a free port, which getsockname then reports. The
    // socket listens before the thread starts, so a client may connect as soon as the constructor
    // returns.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_listener, 2) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

DccSenderPeer::~DccSenderPeer()
{
    // Ends a stall or the wait for a second connection; the other waits run to their own end or
    // deadline. The listener is closed after the join because the thread polls it.
    m_finish = true;
    m_thread.join();
    close(m_listener);
}

std::vector<uint32_t> DccSenderPeer::Acks() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_acks;
}

void DccSenderPeer::Run()
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    pollfd entry{m_listener, POLLIN, 0};
    if (m_port != 0 && poll(&entry, 1, LeftMs(deadline)) > 0) {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            m_accepted = true;
            Serve(fd);
            close(fd);
        }
        if (m_script.acceptTwice) {
            pollfd again{m_listener, POLLIN, 0};
            // Short polls let the destructor's flag be noticed. A second connection is only noted,
            // not accepted.
            while (!m_finish && LeftMs(deadline) > 0)
                if (poll(&again, 1, 20) > 0) {
                    m_second = true;
                    break;
                }
        }
    }
    m_done = true;
    PostThreadMessage(m_owner, WM_NULL, 0, 0);
}

void DccSenderPeer::ReadAcks(int fd, std::string& pending)
{
    char buffer[4096];
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0) {
        m_closedByClient = true;
        return;
    }
    if (got < 0)
        return;
    pending.append(buffer, std::size_t(got));
    std::lock_guard<std::mutex> hold(m_lock);
    // Acknowledgements can arrive split: of 6 bytes, 4 make one number and 2 stay in pending for
    // the next read. The bytes 0, 0, 16, 0 give 4096.
    while (pending.size() >= 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(pending.data());
        m_acks.push_back(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
        pending.erase(0, 4);
    }
}

void DccSenderPeer::Serve(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    // An absolute offset, not a count from start: size 1000 with extra 10 ends at 1010, unless
    // stopAt is lower.
    const ULONGLONG end = std::min(m_script.size + m_script.extra, m_script.stopAt);
    ULONGLONG offset = m_script.start;
    std::string pending;
    std::string block;
    std::size_t blockSent = 0;
    while (offset < end && !m_closedByClient && LeftMs(deadline) > 0) {
        if (blockSent == block.size()) {
            block = Bytes(offset, std::size_t(std::min<ULONGLONG>(end - offset, 256 * 1024)));
            blockSent = 0;
        }
        // Reading and writing share one loop, so acknowledgements are drained while data is still
        // going out and neither side has to wait for the other.
        pollfd entry{fd, POLLIN | POLLOUT, 0};
        if (poll(&entry, 1, 100) <= 0)
            continue;
        if (entry.revents & (POLLIN | POLLHUP | POLLERR))
            ReadAcks(fd, pending);
        if (entry.revents & POLLOUT) {
            const ssize_t sent = send(fd, block.data() + blockSent, block.size() - blockSent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN)
                break;
            if (sent > 0) {
                blockSent += std::size_t(sent);
                offset += ULONGLONG(sent);
            }
        }
    }
    m_sentAll = offset >= end;
    if (m_script.after == After::Close)
        return;
    // Acknowledgements carry the total modulo 2^32, so the size is cut the same way; extra bytes
    // are not counted in.
    const uint32_t last = uint32_t(m_script.size);
    for (;;) {
        if (m_closedByClient || LeftMs(deadline) == 0 || (m_script.after == After::Stall && m_finish))
            return;
        if (m_script.after == After::AwaitLastAck) {
            // The lock ends with this block, before ReadAcks takes the same mutex.
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_acks.empty() && m_acks.back() == last)
                return;
        }
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 20) > 0)
            ReadAcks(fd, pending);
    }
}
