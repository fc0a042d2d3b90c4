// A real IRC server (ngircd) for integration tests: started on a free loopback port from a
// generated configuration in a fresh temporary folder, and stopped again with the folder removed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <sys/types.h>

class TempDir;

class NgircdServer {
public:
    static constexpr const char* kServerName = "irc.kestrin.test";
    // The message of the day; the server sends it as "372 <nick> :- <text>".
    static constexpr const char* kMotdText = "Kestrin test server: loopback only, nothing kept.";
    // ngircd's lowest values: an idle client gets a PING after about this many seconds, and is
    // dropped when it leaves that PING unanswered for as long again.
    static constexpr int kPingTimeoutSeconds = 5;

    struct Options {
        // The server sends a PING with a random token right after NICK and registers the client
        // only after the matching PONG; a wrong token gets a NOTICE naming the right one.
        bool authPing = false;
        // Appended to the generated configuration: further sections such as the [Server] block
        // that links a services daemon.
        std::string extraConfig;
        // How long an idle client may stay quiet; a test whose peer answers PINGs only while
        // the test reads from it asks for longer.
        int pingTimeoutSeconds = kPingTimeoutSeconds;
    };

    NgircdServer();
    explicit NgircdServer(Options options);
    ~NgircdServer();
    NgircdServer(const NgircdServer&) = delete;
    NgircdServer& operator=(const NgircdServer&) = delete;

    // The ngircd program found on PATH or in the system folders; "" when it is not installed.
    static std::string Binary();
    static bool Available() { return !Binary().empty(); }

    // Starts the server and waits (bounded) until it accepts connections. A failure carries the
    // server's log.
    ::testing::AssertionResult Start();
    // The same on a port the test names (one the program knows by itself); the test holds it
    // under a CTest resource lock.
    ::testing::AssertionResult Start(uint16_t port);
    // Ends the server (SIGTERM, then SIGKILL after a bound) and removes its folder.
    void Stop();

    bool Running() const { return m_pid > 0; }
    uint16_t Port() const { return m_port; }
    // The server's folder (configuration, MOTD, log) while it runs.
    std::string Folder() const;
    // What the server has logged so far; after Stop, what it logged until then.
    std::string Log() const;

private:
    std::string ConfigText() const;
    ::testing::AssertionResult Spawn(const std::string& binary);
    void EndProcess();

    Options m_options;
    std::unique_ptr<TempDir> m_folder;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
    std::string m_lastLog;  // the log once the folder has gone
};
