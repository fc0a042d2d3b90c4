#include "support/NgircdServer.h"

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadyLimit = std::chrono::seconds(10);
constexpr auto kProbeInterval = std::chrono::milliseconds(20);
constexpr auto kStopLimit = std::chrono::seconds(5);
// Another process may take a free port between our look and the server's bind.
constexpr int kStartAttempts = 5;

bool IsExecutable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool Accepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

NgircdServer::NgircdServer() = default;

NgircdServer::NgircdServer(Options options) : m_options(std::move(options)) {}

NgircdServer::~NgircdServer()
{
    Stop();
}

std::string NgircdServer::Binary()
{
    std::vector<std::string> folders;
    if (const char* path = getenv("PATH")) {
        std::stringstream list(path);
        for (std::string folder; std::getline(list, folder, ':');)
            if (!folder.empty()) folders.push_back(folder);
    }
    // A user's PATH often lacks the sbin folders where the package puts it.
    for (const char* folder : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) folders.push_back(folder);
    for (const std::string& folder : folders)
        if (IsExecutable(folder + "/ngircd")) return folder + "/ngircd";
    return {};
}

std::string NgircdServer::Folder() const
{
    return m_folder ? m_folder->Path() : std::string();
}

std::string NgircdServer::Log() const
{
    return m_folder ? m_folder->Read("ngircd.log") : m_lastLog;
}

::testing::AssertionResult NgircdServer::Start()
{
    if (Running()) return ::testing::AssertionFailure() << "ngircd is already running on port " << m_port;
    const std::string binary = Binary();
    if (binary.empty()) return ::testing::AssertionFailure() << "ngircd is not installed";

    m_folder = std::make_unique<TempDir>();
    // Started as root, ngircd drops to "nobody"; it must still read its files on a rehash.
    std::filesystem::permissions(m_folder->Path(), std::filesystem::perms(0755));
    m_folder->MakeFolder("conf.d");
    m_folder->Write("motd", std::string(kMotdText) + "\n");

    std::string reason = "no free loopback port was left to ngircd";
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        m_port = FreeLoopbackPort();
        if (m_port == 0) {
            reason = "no free loopback port";
            break;
        }
        m_folder->Write("ngircd.conf", ConfigText());
        if (::testing::AssertionResult spawned = Spawn(binary); !spawned) {
            reason = spawned.message();
            break;
        }
        const Outcome outcome = WaitReady();
        if (outcome == Outcome::ready) return ::testing::AssertionSuccess();
        if (outcome == Outcome::timedOut) {
            reason = "ngircd did not accept connections within 10 s";
            break;
        }
        reason = "ngircd exited before it accepted connections";
        if (Log().find("Address already in use") == std::string::npos) break;
    }
    Stop();
    return ::testing::AssertionFailure() << reason << "\n--- ngircd log ---\n" << m_lastLog;
}

void NgircdServer::Stop()
{
    EndProcess();
    if (m_folder) m_lastLog = Log();
    m_folder.reset();
}

std::string NgircdServer::ConfigText() const
{
    const std::string folder = m_folder->Path();
    std::ostringstream config;
    config << "[Global]\n"
           << "\tName = " << kServerName << "\n"
           << "\tInfo = Kestrin test server\n"
           << "\tAdminInfo1 = Kestrin tests\n"
           << "\tAdminInfo2 = Loopback\n"
           << "\tAdminEMail = tests@kestrin.test\n"
           << "\tListen = 127.0.0.1\n"
           << "\tPorts = " << m_port << "\n"
           << "\tMotdFile = " << folder << "/motd\n";
    // ngircd refuses to stay root and falls back to "nobody" all the same; no PID file is kept.
    if (geteuid() == 0) config << "\tServerUID = 0\n\tServerGID = 0\n";
    config << "[Limits]\n"
           << "\tPingTimeout = " << kPingTimeoutSeconds << "\n"
           << "\tPongTimeout = " << kPingTimeoutSeconds << "\n"
           // A server left behind by a crashed test goes away on its own.
           << "\tIdleTimeout = 120\n"
           << "\tMaxConnectionsIP = 0\n"
           // Tests send bursts of commands; penalties would only slow them down.
           << "\tMaxPenaltyTime = 0\n"
           << "[Options]\n"
           << "\tIdent = no\n"
           << "\tPAM = no\n"
           << "\tDNS = no\n"
           // Keeps the system's configuration snippets out.
           << "\tIncludeDir = " << folder << "/conf.d\n"
           << "\tRequireAuthPing = " << (m_options.authPing ? "yes" : "no") << "\n";
    if (!m_options.extraConfig.empty()) config << m_options.extraConfig << "\n";
    return config.str();
}

::testing::AssertionResult NgircdServer::Spawn(const std::string& binary)
{
    const std::string config = m_folder->Path() + "/ngircd.conf";
    const std::string logPath = m_folder->Path() + "/ngircd.log";
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log < 0 || null < 0) {
        if (log >= 0) close(log);
        if (null >= 0) close(null);
        return ::testing::AssertionFailure() << "cannot open " << logPath << " or /dev/null";
    }
    std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>("-n"), const_cast<char*>("-f"),
                            const_cast<char*>(config.c_str()), nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here: the test process has other threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(126);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close_range(3, ~0U, 0);
        execv(argv[0], argv.data());
        static const char message[] = "exec of ngircd failed\n";
        [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    close(log);
    close(null);
    if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
    m_pid = pid;
    return ::testing::AssertionSuccess();
}

NgircdServer::Outcome NgircdServer::WaitReady()
{
    const Clock::time_point deadline = Clock::now() + kReadyLimit;
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return Outcome::exited;
        }
        if (Accepts(m_port)) return Outcome::ready;
        if (Clock::now() >= deadline) return Outcome::timedOut;
        std::this_thread::sleep_for(kProbeInterval);
    }
}

void NgircdServer::EndProcess()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kStopLimit;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}
