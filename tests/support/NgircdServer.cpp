/*
 * Runs ngircd as a child process for one test at a time, with its configuration, message of the
 * day and log in one temporary folder. Start creates the folder, then has a helper call back to
 * write the configuration for a port and spawn the program. Stop ends the process, saves the log
 * and deletes the folder, and a failed Start goes through it too. m_pid and m_folder therefore
 * tell what there is to clean up.
 */
#include "support/NgircdServer.h"

#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

constexpr auto kReadyLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);

bool IsExecutable(const std::string& path)
{
    // The directory check is needed because access with X_OK also succeeds on a folder that may be
    // searched.
    return !path.empty() && access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

}  // namespace

NgircdServer::NgircdServer() = default;

NgircdServer::NgircdServer(Options options) : m_options(std::move(options)) {}

NgircdServer::~NgircdServer()
{
    Stop();
}

// Folders from PATH come first, in their order, so a build found there wins over the packaged one.
// Empty entries are skipped: "/a::/b" gives "/a" and "/b". Nothing is cached, so each call
// searches again.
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
    // Reads the file afresh while the folder exists, and falls back on the copy that Stop saved.
    return m_folder ? m_folder->Read("ngircd.log") : m_lastLog;
}

::testing::AssertionResult NgircdServer::Start()
{
    return Start(0);
}

::testing::AssertionResult NgircdServer::Start(uint16_t fixedPort)
{
    // Starting again would replace m_folder, and with it the files of the running server.
    if (Running()) return ::testing::AssertionFailure() << "ngircd is already running on port " << m_port;
    const std::string binary = Binary();
    if (binary.empty()) return ::testing::AssertionFailure() << "ngircd is not installed";

    m_folder = std::make_unique<TempDir>();
    // Started as root, ngircd drops to "nobody"; it must still read its files on a rehash.
    std::filesystem::permissions(m_folder->Path(), std::filesystem::perms(0755));
    m_folder->MakeFolder("conf.d");
    m_folder->Write("motd", std::string(kMotdText) + "\n");

    // m_port is set first because ConfigText writes it into the file. The configuration is
    // rewritten on each call, so it always names the port being tried.
    const auto spawn = [&](uint16_t port) {
        m_port = port;
        m_folder->Write("ngircd.conf", ConfigText());
        return Spawn(binary);
    };
    const ::testing::AssertionResult started = fixedPort ? StartOnPort("ngircd", fixedPort, spawn, [this] { return Log(); }, m_pid, kReadyLimit)
                                                         : StartOnFreePort("ngircd", spawn, [this] { return Log(); }, m_pid, m_port, kReadyLimit);
    if (started) return started;
    // Stop has to run before the message is built: it moves the log into m_lastLog, which the
    // message quotes, and then deletes the folder.
    Stop();
    return ::testing::AssertionFailure() << started.message() << "\n--- ngircd log ---\n" << m_lastLog;
}

// The order matters. The process ends first, so that the saved log includes its last output; the
// log is read next, since the reset removes the file. A second call finds no folder and leaves
// m_lastLog as it was.
void NgircdServer::Stop()
{
    EndProcess();
    if (m_folder) m_lastLog = Log();
    m_folder.reset();
}

// Needs m_folder and m_port to be set already, as both go into the text.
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
           << "\tPingTimeout = " << m_options.pingTimeoutSeconds << "\n"
           << "\tPongTimeout = " << m_options.pingTimeoutSeconds << "\n"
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
    // Comes last because it may open sections of its own; lines without a section header would be
    // read as part of [Options].
    if (!m_options.extraConfig.empty()) config << m_options.extraConfig << "\n";
    return config.str();
}

::testing::AssertionResult NgircdServer::Spawn(const std::string& binary)
{
    // "-n" keeps ngircd in the foreground. Otherwise it would fork into the background, and m_pid
    // would not be the server that Stop has to end.
    return SpawnLogged({binary, "-n", "-f", m_folder->Path() + "/ngircd.conf"}, m_folder->Path() + "/ngircd.log", m_pid);
}

void NgircdServer::EndProcess()
{
    ::EndProcess(m_pid, kStopLimit);
}
