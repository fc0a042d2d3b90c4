/*
 * Drives a real irssi or weechat as a second IRC client and judges what it saw by the logs it
 * writes. Connect makes a temporary home, writes the configuration, starts the client and waits
 * for the registration mark in its log. After that, Send passes command lines on as tmux keys or
 * through weechat's FIFO, and WaitForLog rereads a log until a line matches. A set m_home is what
 * counts as connected, so Stop ends the processes first and lets go of the home last. m_client is
 * the timeout process that the client runs under, not the client itself.
 */
#include "support/PeerClient.h"

#include "support/TempDir.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Bounds one run of tmux, and also the wait in Tell for the client to show its own line.
constexpr auto kToolLimit = std::chrono::seconds(30);
constexpr auto kRegisterLimit = std::chrono::seconds(30);
constexpr auto kStopLimit = std::chrono::seconds(5);
// A client that a crashed test left behind ends by itself after this long.
constexpr int kLifetimeSeconds = 900;
const char* const kSession = "peer";

std::string FindProgram(const std::string& name)
{
    // The usual folders come after PATH, so a program is found even when PATH is unset or short.
    // Empty entries are skipped, and folders are turned down because they pass the X_OK test too.
    // An empty result means not found.
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    path += ":/usr/bin:/usr/local/bin:/bin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
            return candidate;
    }
    return {};
}

std::string Lower(std::string text)
{
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool SameName(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

bool IsChannel(const std::string& where)
{
    return !where.empty() && std::string("#&+!").find(where[0]) != std::string::npos;
}

// In single quotes for /bin/sh.
std::string ShellQuoted(const std::string& text)
{
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text, which lets WaitForLog poll a log that the
    // client has not created yet.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gone, or ended and waiting only to be reaped by whoever is its parent.
bool ProcessGone(pid_t pid)
{
    // Signal 0 sends nothing and only checks that the process exists; errors other than ESRCH do
    // not prove that it is gone.
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The program's name stands in parentheses and may itself hold a ")", so the state is looked
    // for after the last one: "12 (a) b) Z 1" is a zombie. No ")" at all means that the file could
    // not be read because the process went away meanwhile.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0;
}

// This process's environment with `own` in front and the variables `keep` turns down left out.
std::vector<std::string> Environment(std::vector<std::string> own, const std::function<bool(const std::string&)>& keep)
{
    // The filter has to turn down the names already in own, or the program would get the same
    // variable twice.
    for (char** entry = environ; *entry; ++entry)
        if (keep(*entry))
            own.push_back(*entry);
    return own;
}

// The null-ended pointer list that execve takes, into the strings.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    // The pointers stay good only while the vector of strings lives unchanged, so callers keep it
    // until after the fork.
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool WaitUntilGone(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A zombie counts as gone, so a caller whose own child this is must still reap it.
    while (!ProcessGone(pid)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

PeerClient::PeerClient(Kind kind) : m_kind(kind) {}

PeerClient::~PeerClient()
{
    Stop();
}

bool PeerClient::Available(Kind kind)
{
    switch (kind) {
    case Kind::Irssi:
        // irssi needs a terminal, which tmux provides; weechat-headless needs none, but timeout is
        // its direct launcher.
        return !FindProgram("tmux").empty() && !FindProgram("irssi").empty();
    case Kind::Weechat:
        return !FindProgram("weechat-headless").empty() && !FindProgram("timeout").empty();
    }
    return false;
}

const char* PeerClient::Packages(Kind kind)
{
    switch (kind) {
    case Kind::Irssi:
        return "tmux irssi";
    case Kind::Weechat:
        return "weechat-headless weechat-plugins";
    }
    return "";
}

::testing::AssertionResult PeerClient::Connect(uint16_t port, const std::string& nick)
{
    // The home also stays set after a failed attempt, so Stop has to come before another Connect.
    if (m_home)
        return ::testing::AssertionFailure() << "the peer " << m_nick << " is connected already";
    if (!Available(m_kind))
        return ::testing::AssertionFailure() << "the peer's programs are not installed (" << Packages(m_kind) << ")";
    m_home = std::make_unique<TempDir>();
    m_nick = nick;
    // Named after the temporary home's folder, so that peers with different homes talk to
    // different tmux servers.
    m_socket = "kestrin-" + std::filesystem::path(m_home->Path()).filename().string();
    WriteConfiguration(port);
    if (m_kind == Kind::Weechat) {
        if (auto started = StartDetached(port); !started)
            return started;
    } else {
        if (auto started = Tmux({"new-session", "-d", "-s", kSession, "-x", "160", "-y", "50", StartCommand()}); !started)
            return started;
        std::string pids;
        // Asks for the id of the tmux server and of the process in the pane. The second is
        // timeout, because the start command replaces the pane's shell through exec.
        if (auto shown = Tmux({"display-message", "-p", "-t", kSession, "#{pid} #{pane_pid}"}, &pids); !shown)
            return shown;
        std::istringstream(pids) >> m_server >> m_client;
        if (m_server <= 0 || m_client <= 0)
            return ::testing::AssertionFailure() << "tmux did not tell its processes: " << pids;
    }
    // The line that ends in the mark (weechat also logs the setting that holds it).
    const std::string mark = kRegistered;
    return WaitForLog("", [&](const std::string& line) {
        return line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0;
    },
                      kRegisterLimit, "the server's registration of " + nick);
}

::testing::AssertionResult PeerClient::Join(const std::string& channel)
{
    if (auto sent = Send("/join " + channel); !sent)
        return sent;
    // The client's own join in the channel's log shows that the server accepted it; sending the
    // command alone proves nothing.
    return WaitForJoin(channel, m_nick, kRegisterLimit);
}

::testing::AssertionResult PeerClient::WaitForJoin(const std::string& channel, const std::string& nick,
                                                   std::chrono::seconds limit) const
{
    return WaitForLog(channel, [&](const std::string& line) { return ReadJoined(line, nick); }, limit,
                      nick + "'s join of " + channel);
}

::testing::AssertionResult PeerClient::Say(const std::string& channel, const std::string& text)
{
    if (!IsChannel(channel))
        return ::testing::AssertionFailure() << "\"" << channel << "\" is no channel";
    return Tell(channel, text);
}

::testing::AssertionResult PeerClient::Tell(const std::string& nick, const std::string& text)
{
    // A line break would end the command early and turn the rest of the text into a command line
    // of its own.
    if (text.find_first_of("\r\n") != std::string::npos)
        return ::testing::AssertionFailure() << "a line of talk holds a line break: " << text;
    // weechat shows a private line in a buffer of its own (and so logs it) only through /query.
    const char* command = m_kind == Kind::Weechat && !IsChannel(nick) ? "/query " : "/msg ";
    if (auto sent = Send(command + nick + " " + text); !sent)
        return sent;
    // The client shows its own line once it has sent it.
    return WaitForLog(nick,
                      [&](const std::string& line) {
                          // The whole text must be equal here, unlike in WaitForMessage, where a
                          // part of the line is enough.
                          std::string sender, said;
                          return ReadSaid(line, sender, said) && SameName(sender, m_nick) && said == text;
                      },
                      kToolLimit, "the line \"" + text + "\" sent to " + nick);
}

::testing::AssertionResult PeerClient::WaitForMessage(const std::string& where, const std::string& text,
                                                      std::chrono::seconds limit) const
{
    const bool channel = IsChannel(where);
    return WaitForLog(where,
                      [&](const std::string& line) {
                          // The peer's own lines are skipped, so text it sent itself cannot pass
                          // for an answer. In a private talk the sender must also be the nick
                          // asked for, while in a channel it may be anyone else.
                          std::string sender, said;
                          return ReadSaid(line, sender, said) && !SameName(sender, m_nick) &&
                                 (channel || SameName(sender, where)) && said.find(text) != std::string::npos;
                      },
                      limit, "\"" + text + "\" " + (channel ? "in " : "from ") + where);
}

::testing::AssertionResult PeerClient::WaitForLogText(const std::string& where, const std::string& text,
                                                      std::chrono::seconds limit) const
{
    // Looks at the raw line, with time and sender, so it also finds notices and status lines that
    // ReadSaid turns down. An empty where searches the log of everything.
    return WaitForLog(where, [&](const std::string& line) { return line.find(text) != std::string::npos; }, limit,
                      "\"" + text + "\"");
}

std::string PeerClient::Downloads() const
{
    return m_home ? *m_home / "downloads" : std::string();
}

::testing::AssertionResult PeerClient::Pause()
{
    // A stopped process keeps its connection open but reads and answers nothing until Continue.
    if (!SignalClient(SIGSTOP))
        return ::testing::AssertionFailure() << "the peer " << m_nick << " could not be stopped";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PeerClient::Continue()
{
    if (!SignalClient(SIGCONT))
        return ::testing::AssertionFailure() << "the peer " << m_nick << " could not be continued";
    return ::testing::AssertionSuccess();
}

bool PeerClient::SignalClient(int signal) const
{
    if (m_client <= 0)
        return false;
    // The pane runs the client under timeout: the client is its child.
    const std::string task = std::to_string(m_client);
    std::istringstream children(ReadFile("/proc/" + task + "/task/" + task + "/children"));
    bool any = false;
    // The kill stands before the ||, so each child gets the signal even after an earlier one
    // succeeded.
    for (pid_t child; children >> child;)
        any = kill(child, signal) == 0 || any;
    return any;
}

void PeerClient::Stop()
{
    if (!m_home)
        return;
    // A paused client could not end.
    SignalClient(SIGCONT);
    if (m_kind == Kind::Weechat) {
        // Asked to quit; made to when it does not.
        if (!WriteFifo("*/quit") || !WaitUntilGone(m_client, kStopLimit)) {
            // The client goes first: once timeout is dead, its list of children can no longer be
            // read to find it.
            SignalClient(SIGKILL);
            kill(m_client, SIGKILL);
        }
        // This timeout process was forked by StartDetached, so it is our child and stays a zombie
        // until it is waited for here.
        if (m_client > 0)
            waitpid(m_client, nullptr, 0);
        m_client = -1;
        m_home.reset();
        return;
    }
    // The result is not needed, as the loop below checks both processes itself and kills the one
    // that outlasts its 5 seconds. They are not our children, so they are watched rather than
    // waited for.
    Tmux({"kill-server"});
    for (pid_t* pid : {&m_client, &m_server}) {
        if (*pid > 0 && !WaitUntilGone(*pid, kStopLimit)) {
            kill(*pid, SIGKILL);
            WaitUntilGone(*pid, kStopLimit);
        }
        *pid = -1;
    }
    // Not earlier, because Tmux takes HOME and the socket's folder from it.
    m_home.reset();
}

std::string PeerClient::Log(const std::string& where) const
{
    return m_home ? ReadFile(LogPath(where)) : std::string();
}

void PeerClient::WriteConfiguration(uint16_t port) const
{
    switch (m_kind) {
    case Kind::Irssi: {
        // One network whose command after registration marks the status log; every channel and
        // private talk logged to a file of its own, written as it comes.
        std::ostringstream config;
        // With autoconnect the client connects as soon as it starts, so Connect has nothing to
        // type and only waits for the mark.
        config << "servers = ({ address = \"127.0.0.1\"; chatnet = \"peer\"; port = \"" << port
               << "\"; autoconnect = \"yes\"; });\n"
               << "chatnets = { peer = { type = \"IRC\"; nick = \"" << m_nick << "\"; autosendcmd = \"/echo "
               << kRegistered << "\"; }; };\n"
               << "settings = {\n"
               << "  core = { real_name = \"Kestrin test peer\"; user_name = \"peer\"; nick = \"" << m_nick
               << "\"; settings_autosave = \"no\"; };\n"
               << "  \"irc/dcc\" = { dcc_autoget = \"yes\"; dcc_autoaccept_lowports = \"no\"; dcc_autochat_masks = \"*\"; "
               << "dcc_download_path = \"" << m_home->Path() << "/downloads\"; dcc_autorename = \"no\"; };\n"
               << "  \"fe-common/core\" = { autolog = \"yes\"; autolog_path = \"" << m_home->Path()
               << "/logs/$0.log\"; autolog_level = \"all -crap -clientcrap -ctcps\"; };\n"
               << "};\n";
        m_home->Write("config", config.str());
        // irssi runs the lines of this file when it starts. The log opened here takes all levels,
        // the echoed mark among them.
        m_home->Write("startup", "/log open " + (*m_home / "status.log") + " ALL\n");
        m_home->MakeFolder("logs");
        m_home->MakeFolder("downloads");
        return;
    }
    case Kind::Weechat:
        // Set by the commands it starts with.
        m_home->MakeFolder("logs");
        m_home->MakeFolder("downloads");
        return;
    }
}

std::string PeerClient::StartCommand() const
{
    // exec puts timeout in the shell's place, so the pane's process id is that of timeout and the
    // client is its direct child, as SignalClient expects.
    switch (m_kind) {
    case Kind::Irssi:
        // In the terminal's foreground, so that the client reads the keys tmux types.
        return "exec timeout --foreground " + std::to_string(kLifetimeSeconds) + " " +
               ShellQuoted(FindProgram("irssi")) + " --home=" + ShellQuoted(m_home->Path());
    case Kind::Weechat:
        // Started without a terminal (StartDetached).
        break;
    }
    return {};
}

std::string PeerClient::LogPath(const std::string& where) const
{
    // For "#Talk", irssi's file is logs/#talk.log and weechat's is logs/irc.peer.#talk.weechatlog,
    // where "peer" is the server name that StartDetached gives. An empty name means the status
    // log.
    switch (m_kind) {
    case Kind::Irssi:
        // The client names the files of its windows in lower case.
        return where.empty() ? *m_home / "status.log" : *m_home / ("logs/" + Lower(where) + ".log");
    case Kind::Weechat:
        // A file per buffer, named after it in lower case; the status log is the core buffer's.
        return where.empty() ? *m_home / "logs/core.weechat.weechatlog"
                             : *m_home / ("logs/irc.peer." + Lower(where) + ".weechatlog");
    }
    return {};
}

bool PeerClient::ReadSaid(const std::string& line, std::string& sender, std::string& text) const
{
    switch (m_kind) {
    case Kind::Irssi: {
        // "12:34 <@alice> text" in a channel (a blank for no mode), "12:34 <alice> text" in a query.
        static const std::regex said(R"(^[0-9:]+ <[ @%+~&]?([^>]+)> (.*)$)");
        std::smatch match;
        // For "12:34 <@alice> hi" the sender is "alice" and the text "hi"; the mode mark stays
        // outside the group, so senders compare equal with or without it.
        if (!std::regex_match(line, match, said))
            return false;
        sender = match[1];
        text = match[2];
        return true;
    }
    case Kind::Weechat: {
        // "2026-01-02 12:34:56<tab>@alice<tab>text"; joins, parts, notes and actions have a
        // prefix of marks ("-->", "--", " *"), not a nick.
        static const std::regex said(R"(^[0-9-]+ [0-9:]+\t[@%+~&]?([^\t -][^\t]*)\t(.*)$)");
        std::smatch match;
        // The pattern already refuses a prefix that starts with a blank or a hyphen, such as "-->"
        // or " *". The second test refuses marks that start otherwise, such as "=!=".
        if (!std::regex_match(line, match, said) || std::string(match[1]).find_first_of("<>=*") != std::string::npos)
            return false;
        sender = match[1];
        text = match[2];
        return true;
    }
    }
    return false;
}

bool PeerClient::ReadJoined(const std::string& line, const std::string& nick) const
{
    // The bracket after the nick is part of the search, so "al" is not found in a line about
    // "malice", nor "alice" in one about "alice2". Only the nick is compared without regard to
    // case.
    switch (m_kind) {
    case Kind::Irssi:
        // "12:34 -!- alice [~alice@127.0.0.1] has joined #talk"
        return Lower(line).find(" -!- " + Lower(nick) + " [") != std::string::npos &&
               line.find("] has joined ") != std::string::npos;
    case Kind::Weechat:
        // "...<tab>--><tab>alice (~alice@127.0.0.1) has joined #talk"
        return Lower(line).find("\t-->\t" + Lower(nick) + " (") != std::string::npos &&
               line.find(") has joined ") != std::string::npos;
    }
    return false;
}

::testing::AssertionResult PeerClient::Send(const std::string& line)
{
    if (!m_home)
        return ::testing::AssertionFailure() << "the peer is not connected";
    if (m_kind == Kind::Weechat)
        return WriteFifo("irc.server.peer *" + line);
    // The line "hi;" is passed on as "hi\;", which tmux types as "hi;".
    std::string keys = line;
    // tmux reads a ";" that ends an argument as the end of its command.
    if (!keys.empty() && keys.back() == ';')
        keys.insert(keys.size() - 1, "\\");
    // With -l the line is typed letter by letter, so the word "Enter" stays text, and -- lets a
    // line begin with a hyphen. The key that sends the line therefore needs a call of its own.
    if (auto typed = Tmux({"send-keys", "-t", kSession, "-l", "--", keys}); !typed)
        return typed;
    return Tmux({"send-keys", "-t", kSession, "Enter"});
}

::testing::AssertionResult PeerClient::Tmux(const std::vector<std::string>& arguments, std::string* output) const
{
    static const std::string tmux = FindProgram("tmux");
    // The own socket name and the empty configuration keep the user's tmux server and settings out
    // of the test.
    std::vector<std::string> words{tmux, "-L", m_socket, "-f", "/dev/null"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The client's home is its HOME too, and holds the server's socket; a test run inside tmux
    // must not reach the tmux it runs in.
    std::vector<std::string> variables =
        Environment({"HOME=" + m_home->Path(), "TMUX_TMPDIR=" + m_home->Path()}, [](const std::string& variable) {
            const std::string name = variable.substr(0, variable.find('='));
            return name != "HOME" && name != "TMUX_TMPDIR" && name != "TMUX" && name != "TMUX_PANE";
        });
    std::vector<char*> argv = Pointers(words), envp = Pointers(variables);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return ::testing::AssertionFailure() << "no pipe for tmux";
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here: the test process may have other threads.
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // Errors go into the same pipe, so that a failure can quote what tmux said.
        dup2(out[1], STDERR_FILENO);
        // The tmux server started by new-session lives on after this call and would otherwise hold
        // the test's open files and sockets.
        close_range(3, ~0U, 0);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Otherwise the loop below would wait for an end of output that cannot come while this copy is
    // open.
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return ::testing::AssertionFailure() << "fork failed";
    }
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + kToolLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        // Running out of time only ends the reading; whether tmux has ended is settled by the wait
        // below.
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) == 0)
            break;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    bool ended = false;
    // The output can end shortly before the process does, so the exit is polled for, up to one
    // second past the limit.
    while (!ended && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(1)) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "tmux " << arguments.front() << " did not end within "
                                             << kToolLimit.count() << " s";
    }
    // Set before the exit code is checked, so the caller gets the output of a failed command as
    // well.
    if (output)
        *output = said;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "tmux " << arguments.front() << " failed: " << said;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PeerClient::WaitForLog(const std::string& where,
                                                  const std::function<bool(const std::string&)>& match,
                                                  std::chrono::seconds limit, const std::string& what) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Reads the whole log again on each round, so lines from before the call match too:
        // waiting twice for the same text succeeds at once the second time.
        std::istringstream log(Log(where));
        for (std::string line; std::getline(log, line);)
            if (match(line))
                return ::testing::AssertionSuccess();
        // Checked after the search, so even a limit of zero looks at the log once.
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                         << "the peer " << m_nick << " did not see " << what << " within "
                                         << limit.count() << " s";
    if (!where.empty())
        failure << "\n--- its log of " << where << " ---\n" << Log(where);
    return failure << "\n--- its log of everything ---\n" << Log("");
}

::testing::AssertionResult PeerClient::StartDetached(uint16_t port)
{
    static const std::string timeout = FindProgram("timeout"), weechat = FindProgram("weechat-headless");
    const std::string home = m_home->Path();
    // One server whose command after registration marks the core buffer's log; every buffer
    // logged as lines come; every offered file and chat taken at once.
    const std::string commands =
        "/set fifo.file.path " + home + "/fifo;/set logger.file.path " + home + "/logs;/set logger.file.flush_delay 0;"
        "/set xfer.file.download_path " + home + "/downloads;/set xfer.file.auto_accept_files on;"
        "/set xfer.file.auto_accept_chats on;/set xfer.file.auto_rename off;/set xfer.file.auto_resume off;"
        "/set xfer.file.use_nick_in_filename off;"
        "/server add peer 127.0.0.1/" + std::to_string(port) + " -notls;/set irc.server.peer.nicks " + m_nick +
        ";/set irc.server.peer.username peer;/set irc.server.peer.realname \"Kestrin test peer\";"
        "/set irc.server.peer.command \"/print -core " + kRegistered + "\";/connect peer";
    std::vector<std::string> words{timeout, std::to_string(kLifetimeSeconds), weechat, "--dir", home, "-r", commands};
    std::vector<std::string> variables = Environment({"HOME=" + home}, [](const std::string& variable) {
        // rfind from position 0 matches only at the start, so this drops the inherited HOME and
        // every XDG_ variable, which could point weechat to the user's own folders.
        return variable.rfind("HOME=", 0) != 0 && variable.rfind("XDG_", 0) != 0;
    });
    std::vector<char*> argv = Pointers(words), envp = Pointers(variables);
    // Built before the fork, because the child must not allocate memory.
    const std::string output = *m_home / "output.log";
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here: the test process may have other threads.
        setsid();
        const int null = open("/dev/null", O_RDONLY);
        // Keeps what weechat prints in the peer's home, apart from the test's own output.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close_range(3, ~0U, 0);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";
    // Success means only that the fork worked. If the exec fails, the child ends with 127 and
    // Connect notices when the mark does not appear in time.
    m_client = child;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PeerClient::WriteFifo(const std::string& line) const
{
    if (!m_home)
        return ::testing::AssertionFailure() << "the peer is not connected";
    const std::string path = *m_home / "fifo";
    // Without a reader (the client not yet, or no longer, there) the open fails at once.
    const int fifo = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0)
        return ::testing::AssertionFailure() << "weechat's FIFO " << path << " is not open: " << std::strerror(errno);
    const std::string text = line + "\n";
    const ssize_t n = write(fifo, text.data(), text.size());
    close(fifo);
    // A nonblocking write to a nearly full pipe can take just a part, and a cut line would be a
    // different command.
    if (n != ssize_t(text.size()))
        return ::testing::AssertionFailure() << "the line did not go whole into weechat's FIFO";
    return ::testing::AssertionSuccess();
}
