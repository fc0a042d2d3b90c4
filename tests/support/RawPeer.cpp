/*
 * Connects from its own thread, sends the chunks, then collects the answer until the other side
 * closes or ten seconds pass. Atomics carry the outcome to the owner, whose message loop is woken
 * by a WM_NULL at the end; the destructor waits for the thread.
 */
#include "support/RawPeer.h"

#include "base/Thread.h"
#include "ui/MessageLoop.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawPeer::RawPeer(uint16_t port, std::vector<std::string> chunks) : m_owner(GetCurrentThreadId())
{
    m_thread = std::thread([this, port, chunks = std::move(chunks)] { Run(port, chunks); });
}

RawPeer::~RawPeer()
{
    m_thread.join();
}

void RawPeer::Run(uint16_t port, const std::vector<std::string>& chunks)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        m_connected = true;
        for (const std::string& chunk : chunks) {
            if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{fd, POLLIN, 0};
            // The time left shrinks with every read, so ten seconds cover the whole answer.
            // Running out leaves m_closed false.
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0) break;
            char buffer[512];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                m_closed = true;
                break;
            }
            m_reply.append(buffer, std::size_t(got));
        }
    }
    close(fd);
    // Set after the last write to m_reply, because Reply hands the string out once this is true.
    m_done = true;
    PostThreadMessage(m_owner, WM_NULL, 0, 0);
}
