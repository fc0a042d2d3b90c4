/*
 * Serves one loopback connection from a single thread, where Run polls a wake pipe, the listener
 * and the client and is alone in touching the client's socket. Send and Close queue items under
 * m_mutex and write a byte to the pipe, so that the poll returns and the items go out in order.
 * Received bytes are split into m_lines by Take, and the test's thread reads copies under the same
 * mutex. WM_NULL posted to the creating thread makes its message loop look again.
 */
#include "support/ScriptedServer.h"

#include "support/LoopbackSocket.h"

#include "base/Thread.h"
#include "ui/MessageLoop.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedServer::ScriptedServer(int receiveBuffer) : m_receiveBuffer(receiveBuffer), m_owner(GetCurrentThreadId())
{
    m_listener = ListenOnLoopback(1, m_port, m_receiveBuffer);
    MakeWakePipe(m_wakeRead, m_wakeWrite);
    // Started last, since Run uses the listener and the pipe at once.
    m_thread = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer()
{
    // The flag is set before the wake, so the woken loop sees it. The descriptors are closed only
    // after the join, because the thread polls them until then.
    m_stop = true;
    Wake();
    m_thread.join();
    close(m_listener);
    close(m_wakeRead);
    close(m_wakeWrite);
}

uint16_t ScriptedServer::ClosedPort()
{
    ScriptedServer gone;
    return gone.Port();
}

void ScriptedServer::Wake() const
{
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(m_wakeWrite, &byte, 1);
}

void ScriptedServer::Send(std::string bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(Item{false, std::move(bytes)});
    }
    Wake();
}

void ScriptedServer::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(Item{true, {}});
    }
    Wake();
}

void ScriptedServer::PauseReading(bool paused)
{
    m_paused = paused;
    Wake();
}

bool ScriptedServer::Idle() const
{
    std::lock_guard lock(m_mutex);
    return m_items.empty();
}

std::vector<std::string> ScriptedServer::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool ScriptedServer::HasLine(const std::string& line) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

void ScriptedServer::Take(const char* data, std::size_t size)
{
    std::lock_guard lock(m_mutex);
    m_partial.append(data, size);
    // A line may arrive over several reads: "NICK a\r\nUS" yields "NICK a" and leaves "US" in
    // m_partial for the next call.
    for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
        std::string line = m_partial.substr(0, end > 0 && m_partial[end - 1] == '\r' ? end - 1 : end);
        m_partial.erase(0, end + 1);
        m_lines.push_back(std::move(line));
    }
}

void ScriptedServer::Run()
{
    int client = -1;
    bool closed = false;
    std::string pending;  // bytes of the current item not yet written
    while (!m_stop) {
        // poll ignores entries with a negative descriptor, so the slots keep their meaning whether
        // or not they are in use.
        pollfd fds[3] = {{m_wakeRead, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        // The listener is left out once a client has been taken, and also after a scripted close,
        // so no second client is accepted.
        if (client < 0 && !closed)
            fds[1] = {m_listener, POLLIN, 0};
        if (client >= 0) {
            short events = 0;
            // An end of file stays readable, so POLLIN is no longer asked for after it. While
            // paused, unread data fills the kernel's buffers and the client's sends back up.
            if (!m_paused && !m_clientClosed)
                events |= POLLIN;
            {
                std::lock_guard lock(m_mutex);
                // Asked for only with something to write: an idle socket is nearly always writable
                // and would make poll return at once each time.
                if (!pending.empty() || !m_items.empty())
                    events |= POLLOUT;
            }
            fds[2] = {client, events, 0};
        }
        if (poll(fds, 3, 1000) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                m_accepted = true;
                PostThreadMessage(m_owner, WM_NULL, 0, 0);
            }
        }
        if (client < 0)
            continue;
        if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[65536];
            const ssize_t got = read(client, buffer, sizeof buffer);
            if (got > 0) {
                m_receivedBytes += std::size_t(got);
                Take(buffer, std::size_t(got));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                m_clientClosed = true;
            }
            PostThreadMessage(m_owner, WM_NULL, 0, 0);
        }
        // Write what is queued, item by item; a close waits for the bytes before it.
        for (;;) {
            if (pending.empty()) {
                std::lock_guard lock(m_mutex);
                if (m_items.empty())
                    break;
                if (m_items.front().close) {
                    m_items.pop_front();
                    close(client);
                    client = -1;
                    closed = true;
                    break;
                }
                // The emptied item stays at the front until its last byte is written, so Idle is
                // false while a send is under way.
                pending = std::move(m_items.front().bytes);
                m_items.front().bytes.clear();
            }
            const ssize_t put = send(client, pending.data(), pending.size(), MSG_NOSIGNAL);
            if (put < 0) {
                // The socket's buffer is full or the call was interrupted; pending keeps the rest,
                // and POLLOUT brings the loop back to it.
                if (errno == EAGAIN || errno == EINTR)
                    break;
                pending.clear();
                std::lock_guard lock(m_mutex);
                m_items.clear();
                break;
            }
            pending.erase(0, std::size_t(put));
            if (pending.empty()) {
                std::lock_guard lock(m_mutex);
                if (!m_items.empty() && !m_items.front().close)
                    m_items.pop_front();
                PostThreadMessage(m_owner, WM_NULL, 0, 0);
            }
        }
        if (client < 0)
            PostThreadMessage(m_owner, WM_NULL, 0, 0);
    }
    if (client >= 0)
        close(client);
}
