/*
 * Serves connections one after another on a thread of its own: each is accepted, read up to its
 * blank line, recorded, then answered or held open as the mode asks. Waits on a socket go through
 * one poll that also watches a wake pipe, so the destructor can cut them short. The mutex guards
 * the recorded requests, which the test may read while the thread adds to them.
 */
#include "support/CannedHttpPeer.h"

#include "support/LoopbackSocket.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CannedHttpPeer::CannedHttpPeer(std::string answer, Mode mode, size_t pauseAt)
    : m_answer(std::move(answer)), m_mode(mode), m_pauseAt(pauseAt)
{
    m_listener = ListenOnLoopback(4, m_port);
    MakeWakePipe(m_wakeRead, m_wakeWrite);
    m_thread = std::thread([this] { Run(); });
}

CannedHttpPeer::~CannedHttpPeer()
{
    // The flag is set before the byte is written, so a woken thread finds it true. Nothing reads
    // the byte, so the pipe stays readable and ends later polls too. The descriptors are closed
    // after the join because the thread uses them until then.
    m_stop = true;
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(m_wakeWrite, &byte, 1);
    m_thread.join();
    close(m_listener);
    close(m_wakeRead);
    close(m_wakeWrite);
}

std::vector<std::string> CannedHttpPeer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool CannedHttpPeer::WaitFor(int fd, short events) const
{
    pollfd fds[2] = {{m_wakeRead, POLLIN, 0}, {fd, events, 0}};
    if (m_stop || poll(fds, 2, 10000) <= 0 || m_stop)
        return false;
    // A hangup or error counts as ready, so that the caller's next recv or send reports it.
    return (fds[1].revents & (events | POLLHUP | POLLERR)) != 0;
}

void CannedHttpPeer::Run()
{
    while (!m_stop) {
        if (!WaitFor(m_listener, POLLIN))
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client);
        close(client);
    }
}

void CannedHttpPeer::Serve(int client)
{
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        char buffer[4096];
        if (!WaitFor(client, POLLIN))
            return;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, size_t(got));
    }
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    if (m_mode == Mode::silent) {
        // Holds the connection until the client gives up (or the test ends).
        char buffer[512];
        while (WaitFor(client, POLLIN) && recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }
    const size_t step = m_mode == Mode::drip ? 1 : m_answer.size();
    for (size_t sent = 0; sent < m_answer.size() && !m_stop;) {
        size_t part = std::min(step, m_answer.size() - sent);
        // With an answer of 30 bytes and pauseAt 10, the first part is cut to 10, the loop sleeps
        // once, and the next part is the other 20.
        if (m_mode == Mode::paused && sent < m_pauseAt)
            part = std::min(part, m_pauseAt - sent);
        const ssize_t put = send(client, m_answer.data() + sent, part, MSG_NOSIGNAL);
        if (put <= 0)
            return;
        sent += size_t(put);
        if (m_mode == Mode::drip || (m_mode == Mode::paused && sent == m_pauseAt))
            std::this_thread::sleep_for(kDripInterval);
    }
    // The answer ends with our end's close; the client's own close ends the wait, so nothing
    // it sent is left unread (which would turn the close into a reset).
    shutdown(client, SHUT_WR);
    char buffer[512];
    while (WaitFor(client, POLLIN) && recv(client, buffer, sizeof buffer, 0) > 0) {
    }
}
