// Real services (anope 2.0) for integration tests, linked to a test's ngircd on loopback: run
// from a copy of the system's /etc/anope configuration in a fresh temporary folder, with the
// ngircd protocol, no mail and a short registration delay; stopped again with the folder removed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/types.h>

class NgircdServer;
class TempDir;

class AnopeServices {
public:
    // The services server's name; its bots show up as Nick!services@kHost.
    static constexpr const char* kServerName = "services.kestrin.test";
    static constexpr const char* kHost = "services.kestrin.test";
    static constexpr const char* kLinkPassword = "kestrin-link";
    // ngircd's default nick length; anope must not allow longer ones.
    static constexpr int kNickLength = 9;

    AnopeServices();
    ~AnopeServices();
    AnopeServices(const AnopeServices&) = delete;
    AnopeServices& operator=(const AnopeServices&) = delete;

    // The anope program in the system folders; "" when it is not installed.
    static std::string Binary();
    static bool Available() { return !Binary().empty(); }
    // The block the uplink's configuration needs to take the services' link
    // (NgircdServer::Options::extraConfig).
    static std::string NgircdLinkBlock();

    // Starts the services against the running uplink and waits (bounded) until the uplink has
    // logged the end of their synchronisation. A failure carries both logs.
    ::testing::AssertionResult Start(const NgircdServer& uplink);
    // Ends the services (SIGTERM, then SIGKILL after a bound) and removes their folder.
    void Stop();

    bool Running() const { return m_pid > 0; }
    // What the services wrote to their output and log so far; after Stop, until then.
    std::string Log() const;

private:
    ::testing::AssertionResult WriteConfiguration(uint16_t uplinkPort) const;

    std::unique_ptr<TempDir> m_folder;
    pid_t m_pid = -1;
    std::string m_lastLog;
};
