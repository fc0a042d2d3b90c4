// A real web server for integration tests: Python's http.server on a free loopback port, serving
// the files of a fresh temporary folder over HTTP/1.0 (with Content-Length and Last-Modified from
// the file). Two kinds of marker file beside a served file change its answer, for the replies a
// good server never gives: "<name>.raw" is sent instead as the whole reply, exactly as written
// (status line and header included); "<name>.silent" makes the server take the request and
// never answer. Every request is kept, with its header, in the order received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class TempDir;

class HttpServer {
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The Python interpreter (Debian package "python3"); "" when it is not installed.
    static std::string Python();
    static bool Available() { return !Python().empty(); }

    // Starts the server and waits (bounded) until it accepts connections.
    ::testing::AssertionResult Start();
    void Stop();

    uint16_t Port() const { return m_port; }
    // "127.0.0.1:port".
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Files served, by path below the root ("Software/Kestrin/version.txt").
    void Write(const std::string& path, const std::string& contents) const;
    void Remove(const std::string& path) const;
    // Sets the file's modification time, which the server gives as Last-Modified.
    void SetModified(const std::string& path, time_t when) const;

    // Each request received: its request line, then its header lines, each ending in "\n".
    std::vector<std::string> Requests() const;
    // What the server printed (errors).
    std::string Log() const;

private:
    std::unique_ptr<TempDir> m_folder;  // the served root is its "www" folder
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};
