/*
 * Drives one TCP connection to a loopback port, with waits that end at a deadline instead of
 * hanging the test run. Receive appends raw bytes to m_buffer, NextLine cuts them into lines and
 * records each in m_lines, and the read loops go back to Receive only once the buffer holds no
 * full line. Connect has to come first, since sending and reading fail without a descriptor. The
 * state has no lock, so only one thread at a time may use a client.
 */
#include "support/LineClient.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds. A passed deadline must give 0, because poll takes a negative
// timeout as a wait without end.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for `events` on the descriptor until the deadline; false when it passed.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    // A signal restarts the wait with the time left worked out afresh, so repeated signals cannot
    // stretch it. An error or hang-up also counts as ready; the caller's next socket call finds
    // out which it was.
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

LineClient::LineClient(std::chrono::milliseconds limit) : m_limit(limit) {}

LineClient::~LineClient()
{
    Close();
}

::testing::AssertionResult LineClient::Connect(uint16_t port)
{
    Close();
    // Non-blocking, so that connect, send and recv return at once and the waiting is left to
    // WaitFor, which knows the deadline.
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return ::testing::AssertionFailure() << "socket: " << strerror(errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return ::testing::AssertionFailure() << "connect to port " << port << ": " << strerror(errno);
        if (!WaitFor(m_fd, POLLOUT, Clock::now() + m_limit))
            return ::testing::AssertionFailure() << "connect to port " << port << " timed out";
        // Being writable only means that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return ::testing::AssertionFailure() << "connect to port " << port << ": " << strerror(error);
    }
    return ::testing::AssertionSuccess();
}

// m_closed and m_buffer belong to one connection: a stale flag would make the next one look closed
// at once, and leftover bytes would run into its first line. m_lines is kept, so Lines and failure
// messages still show what earlier connections received.
void LineClient::Close()
{
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_closed = false;
    m_buffer.clear();
}

::testing::AssertionResult LineClient::Send(std::string_view line)
{
    if (m_fd < 0) return ::testing::AssertionFailure() << "not connected; cannot send \"" << line << "\"";
    const std::string data = std::string(line) + "\r\n";
    const Clock::time_point deadline = Clock::now() + m_limit;
    std::size_t sent = 0;
    while (sent < data.size()) {
        // The kernel may take only part of the data: if 10 of 24 bytes go, the next round offers
        // the other 14. MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error,
        // where SIGPIPE would by default end the test process.
        const ssize_t count = send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += std::size_t(count);
        } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(m_fd, POLLOUT, deadline)) return Failure("timed out sending \"" + std::string(line) + "\"");
        } else {
            return Failure("sending \"" + std::string(line) + "\" failed: " + strerror(errno));
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LineClient::Register(const std::string& nick)
{
    if (::testing::AssertionResult sent = Send("NICK " + nick); !sent) return sent;
    if (::testing::AssertionResult sent = Send("USER " + nick + " 0 * :Kestrin test peer"); !sent) return sent;
    return ReadUntil(Command("001"));
}

::testing::AssertionResult LineClient::ReadUntil(const Predicate& match, std::string* line)
{
    if (m_fd < 0) return ::testing::AssertionFailure() << "not connected";
    const Clock::time_point deadline = Clock::now() + m_limit;
    for (;;) {
        std::string next;
        // Buffered lines are used up before more is received, so lines that arrived just ahead of
        // a close can still match. A match leaves the lines after it in the buffer for the next
        // call.
        while (NextLine(next)) {
            if (m_autoPong && next.compare(0, 5, "PING ") == 0) {
                if (::testing::AssertionResult sent = Send("PONG " + next.substr(5)); !sent) return sent;
            }
            if (match(next)) {
                if (line) *line = next;
                return ::testing::AssertionSuccess();
            }
        }
        switch (Receive(deadline)) {
        case Fill::data: break;
        case Fill::closed: return Failure("the server closed the connection first");
        case Fill::timedOut: return Failure("reaper: no matching line within " + std::to_string(m_limit.count()) + " ms");
        case Fill::failed: return Failure(std::string("receiving failed: ") + strerror(errno));
        }
    }
}

::testing::AssertionResult LineClient::ReadUntilClosed()
{
    if (m_fd < 0) return ::testing::AssertionFailure() << "not connected";
    const Clock::time_point deadline = Clock::now() + m_limit;
    for (;;) {
        std::string next;
        while (NextLine(next)) {
            if (m_autoPong && next.compare(0, 5, "PING ") == 0) Send("PONG " + next.substr(5));
        }
        switch (Receive(deadline)) {
        case Fill::data: break;
        case Fill::closed: return ::testing::AssertionSuccess();
        case Fill::timedOut: return Failure("reaper: the server did not close within " + std::to_string(m_limit.count()) + " ms");
        case Fill::failed: return Failure(std::string("receiving failed: ") + strerror(errno));
        }
    }
}

LineClient::Predicate LineClient::Command(std::string command)
{
    // The lambda owns its copy of the command, so the predicate can outlive the argument. In ":srv
    // 001 bob" the space is at 4 and start becomes 5; "001" matches there because a space follows,
    // while "0011" would not.
    return [command = std::move(command)](const std::string& line) {
        std::size_t start = 0;
        if (!line.empty() && line[0] == ':') {
            start = line.find(' ');
            if (start == std::string::npos) return false;
            start = line.find_first_not_of(' ', start);
            if (start == std::string::npos) return false;
        }
        return line.compare(start, command.size(), command) == 0 &&
               (line.size() == start + command.size() || line[start + command.size()] == ' ');
    };
}

bool LineClient::NextLine(std::string& line)
{
    // With "PING x\r\nab" in the buffer, end is 7 and the line is the first 6 characters; 8 are
    // erased and "ab" waits for the rest of its line. A bare "\n" ends a line too.
    const std::size_t end = m_buffer.find('\n');
    if (end == std::string::npos) return false;
    line = m_buffer.substr(0, end > 0 && m_buffer[end - 1] == '\r' ? end - 1 : end);
    m_buffer.erase(0, end + 1);
    m_lines.push_back(line);
    return true;
}

LineClient::Fill LineClient::Receive(Clock::time_point deadline)
{
    // The end of the stream is remembered, so later reads report it without touching the socket
    // again.
    if (m_closed) return Fill::closed;
    for (;;) {
        char chunk[4096];
        const ssize_t count = recv(m_fd, chunk, sizeof chunk, 0);
        if (count > 0) {
            m_buffer.append(chunk, std::size_t(count));
            return Fill::data;
        }
        if (count == 0) {
            m_closed = true;
            return Fill::closed;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return Fill::failed;
        if (!WaitFor(m_fd, POLLIN, deadline)) return Fill::timedOut;
    }
}

::testing::AssertionResult LineClient::Failure(std::string_view what) const
{
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << what << "; lines received:";
    // The tail is what explains a failure; a whole MOTD would bury it.
    constexpr std::size_t kShown = 25;
    // With 30 lines recorded, first is 5: the message notes 5 earlier lines and prints the last
    // 25.
    const std::size_t first = m_lines.size() > kShown ? m_lines.size() - kShown : 0;
    if (first > 0) failure << "\n  (" << first << " earlier lines)";
    for (std::size_t i = first; i < m_lines.size(); ++i) failure << "\n  " << m_lines[i];
    if (m_lines.empty()) failure << " none";
    return failure;
}
