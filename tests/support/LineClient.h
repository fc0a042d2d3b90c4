// A plain line-based IRC client for tests: a blocking loopback socket where every wait has a
// deadline. It plays the other user in tests of the client, and checks a server fixture.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineClient {
public:
    using Predicate = std::function<bool(const std::string& line)>;

    // `limit` bounds each wait: connecting, sending, and every ReadUntil.
    explicit LineClient(std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    ::testing::AssertionResult Connect(uint16_t port);
    void Close();

    // Sends the line with CR LF added.
    ::testing::AssertionResult Send(std::string_view line);
    // Sends NICK and USER and reads until the server's welcome (001).
    ::testing::AssertionResult Register(const std::string& nick);

    // Reads lines until one matches; it is stored in `line` when given. Fails with the lines
    // received so far when the limit passes or the server closes first.
    ::testing::AssertionResult ReadUntil(const Predicate& match, std::string* line = nullptr);
    // Reads until the server closes the connection.
    ::testing::AssertionResult ReadUntilClosed();

    // On by default: a PING from the server is answered with PONG and the same argument as it is
    // read, before the predicate sees it.
    void SetAutoPong(bool on) { m_autoPong = on; }

    // Every line received so far, without its line end.
    const std::vector<std::string>& Lines() const { return m_lines; }

    // Matches a line whose command (after an optional ":prefix") is `command`, such as "001".
    static Predicate Command(std::string command);

private:
    enum class Fill { data, closed, timedOut, failed };

    bool NextLine(std::string& line);
    Fill Receive(std::chrono::steady_clock::time_point deadline);
    ::testing::AssertionResult Failure(std::string_view what) const;

    std::chrono::milliseconds m_limit;
    int m_fd = -1;
    bool m_autoPong = true;
    bool m_closed = false;
    std::string m_buffer;
    std::vector<std::string> m_lines;
};
