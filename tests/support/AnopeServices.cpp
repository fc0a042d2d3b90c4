/*
 * Runs a real anope process for tests and links it to a running ngircd. Start makes a temporary
 * folder, copies the installed configuration into it with a few edits, launches the program and
 * polls the uplink's log until the link is complete. Stop ends the process, saves its logs as text
 * and drops the folder, so Log has an answer before and after. The uplink must already be running,
 * with the block from NgircdLinkBlock in its configuration, as both ends have to agree on name and
 * password.
 */
#include "support/AnopeServices.h"

#include "support/NgircdServer.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kSystemConfig = "/etc/anope";
constexpr const char* kModules = "/usr/lib/anope";
// Loading anope's modules takes a few seconds on a busy machine.
constexpr auto kReadyLimit = std::chrono::seconds(40);
// Passed to EndProcess as the time limit for ending the process.
constexpr auto kStopLimit = std::chrono::seconds(5);

// A file that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One change to a shipped configuration file: the text must be there exactly once, so a changed
// package says so instead of running with the system's values.
struct Edit {
    const char* file;
    std::string from;
    std::string to;
};

}  // namespace

AnopeServices::AnopeServices() = default;

// Keeps the process from outliving the object when a test returns early.
AnopeServices::~AnopeServices()
{
    Stop();
}

std::string AnopeServices::Binary()
{
    // An executable alone is not enough: the configuration to copy and the modules folder must
    // exist as well. Otherwise the result is empty, which Start reports as not installed.
    for (const char* path : {"/usr/sbin/anope", "/usr/local/sbin/anope", "/usr/bin/anope"})
        if (access(path, X_OK) == 0 && std::filesystem::exists(std::string(kSystemConfig) + "/services.conf") &&
            std::filesystem::is_directory(kModules))
            return path;
    return {};
}

std::string AnopeServices::NgircdLinkBlock()
{
    // The same password is used in both directions, and WriteConfiguration puts it and the server
    // name into services.conf. Passive makes ngircd wait for the services to connect instead of
    // dialling out itself.
    return std::string("[Server]\n\tName = ") + kServerName + "\n\tMyPassword = " + kLinkPassword +
           "\n\tPeerPassword = " + kLinkPassword +
           // No ServiceMask: ngircd leaves services out of ISON, and the client sees its
           // services come up only through the ISON of its notify poll.
           "\n\tPassive = yes\n";
}

std::string AnopeServices::Log() const
{
    // Without a folder there are no files to read, so the text saved by the last Stop is returned.
    if (!m_folder) return m_lastLog;
    std::string log = m_folder->Read("anope.out");
    for (const std::string& name : m_folder->List("logs")) log += "--- " + name + " ---\n" + m_folder->Read("logs/" + name);
    return log;
}

::testing::AssertionResult AnopeServices::WriteConfiguration(uint16_t uplinkPort) const
{
    const std::string folder = m_folder->Path();
    // The edits fall into groups: the address, port, name and password of the link, the paths that
    // must point into the temporary folder, the protocol module, and settings such as a
    // registration delay cut from 30 seconds to 1. They are applied in order to the same text, so
    // a replacement must not contain what a later edit searches for.
    const std::vector<Edit> edits = {
        {"services.conf", "value = \"services.example.com\"", std::string("value = \"") + kHost + "\""},
        {"services.conf", "port = 7000", "port = " + std::to_string(uplinkPort)},
        {"services.conf", "password = \"mypassword\"", std::string("password = \"") + kLinkPassword + "\""},
        {"services.conf", "name = \"services.example.com\"", std::string("name = \"") + kServerName + "\""},
        {"services.conf", "pid = \"/var/run/anope/anope.pid\"", "pid = \"" + folder + "/data/anope.pid\""},
        {"services.conf", "motd = \"/etc/anope/services.motd\"", "motd = \"" + folder + "/conf/services.motd\""},
        {"services.conf", "name = \"inspircd3\"", "name = \"ngircd\""},
        {"services.conf", "nicklen = 31", "nicklen = " + std::to_string(kNickLength)},
        {"services.conf", "usemail = yes", "usemail = no"},
        {"nickserv.conf", "forceemail = yes", "forceemail = no"},
        {"nickserv.conf", "\tregdelay = 30s", "\tregdelay = 1s"},
    };
    // Files are held in memory until all edits have succeeded, so a failed edit writes no
    // configuration at all.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(kSystemConfig)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file()) files.emplace_back(name, ReadFile(entry.path().string()));
    }
    for (const Edit& edit : edits) {
        auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == edit.file; });
        if (file == files.end())
            return ::testing::AssertionFailure() << kSystemConfig << "/" << edit.file << " is missing";
        // The second search starts one character after the first hit; finding the text again there
        // means the place to change is ambiguous.
        const size_t at = file->second.find(edit.from);
        if (at == std::string::npos || file->second.find(edit.from, at + 1) != std::string::npos)
            return ::testing::AssertionFailure()
                   << kSystemConfig << "/" << edit.file << " does not hold \"" << edit.from << "\" exactly once";
        file->second.replace(at, edit.from.size(), edit.to);
    }
    for (const auto& [name, text] : files) m_folder->Write("conf/" + name, text);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AnopeServices::Start(const NgircdServer& uplink)
{
    if (Running()) return ::testing::AssertionFailure() << "anope is already running";
    const std::string binary = Binary();
    if (binary.empty()) return ::testing::AssertionFailure() << "anope is not installed";
    if (!uplink.Running()) return ::testing::AssertionFailure() << "ngircd does not run";

    // Has to exist before WriteConfiguration, which writes into it and uses its path in the edits.
    m_folder = std::make_unique<TempDir>();
    m_folder->MakeFolder("data");
    m_folder->MakeFolder("logs");
    if (::testing::AssertionResult written = WriteConfiguration(uplink.Port()); !written) return written;
    const std::string folder = m_folder->Path();
    // With --nofork the launched process stays the services process itself, so m_pid remains the
    // right one for waitpid here and for EndProcess later.
    if (::testing::AssertionResult spawned =
            SpawnLogged({binary, "--nofork", "--confdir=" + folder + "/conf", "--dbdir=" + folder + "/data",
                         "--logdir=" + folder + "/logs", std::string("--modulesdir=") + kModules},
                        folder + "/anope.out", m_pid);
        !spawned)
        return spawned;

    // The uplink logs the end of the burst; only then do the bots answer.
    const std::string synchronised = std::string("Synchronization with \"") + kServerName + "\" done";
    // A steady clock keeps the limit correct when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kReadyLimit;
    std::string why;
    for (;;) {
        if (uplink.Log().find(synchronised) != std::string::npos) return ::testing::AssertionSuccess();
        int status = 0;
        // WNOHANG returns at once, with 0 while the process is still alive, so an early exit is
        // noticed without waiting out the 40 seconds.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The process has been reaped and its number may be given to another one, so Stop must
            // not act on it.
            m_pid = -1;
            why = "anope exited before it linked";
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            why = "anope did not link within " + std::to_string(kReadyLimit.count()) + " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Comes before the message is built, because it fills m_lastLog with the logs quoted below.
    Stop();
    return ::testing::AssertionFailure() << why << "\n--- anope log ---\n" << m_lastLog << "\n--- ngircd log ---\n"
                                         << uplink.Log();
}

void AnopeServices::Stop()
{
    // The order matters: the process ends first, so its last lines are in the files, then the logs
    // are read, and only then is the folder released. A second call finds no folder and keeps the
    // saved text.
    EndProcess(m_pid, kStopLimit);
    if (m_folder) m_lastLog = Log();
    m_folder.reset();
}
