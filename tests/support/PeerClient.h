// A real second IRC client for tests, with a home folder of its own for its configuration and its
// logs: irssi in a detached tmux session on a tmux server of its own ("tmux -L"), or
// weechat-headless run detached, its commands written to its FIFO. It connects to a loopback port
// under a nick, joins channels, says lines in them, sends private messages, and waits (bounded)
// until a text has reached it in a channel or from a nick, as its own logs show. Its processes
// and the home folder go with the PeerClient.
//
// Each Kind says how its program is configured and started, how a command reaches it and how its
// logs read, so that both programs stand behind the same calls.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class TempDir;

class PeerClient {
public:
    enum class Kind { Irssi, Weechat };

    explicit PeerClient(Kind kind = Kind::Irssi);
    ~PeerClient();
    PeerClient(const PeerClient&) = delete;
    PeerClient& operator=(const PeerClient&) = delete;

    // Whether the programs of the kind are installed; tests skip without them.
    static bool Available(Kind kind = Kind::Irssi);
    // The Debian packages that hold them, for the skip message.
    static const char* Packages(Kind kind = Kind::Irssi);

    // Starts the client on 127.0.0.1:port under the nick and waits until the server has
    // registered it.
    ::testing::AssertionResult Connect(uint16_t port, const std::string& nick);
    // Joins the channel and waits until the server has confirmed the join.
    ::testing::AssertionResult Join(const std::string& channel);
    // Says a line in a channel.
    ::testing::AssertionResult Say(const std::string& channel, const std::string& text);
    // Sends a private message to a nick.
    ::testing::AssertionResult Tell(const std::string& nick, const std::string& text);
    // Waits until the nick has joined a channel that the client is in.
    ::testing::AssertionResult WaitForJoin(const std::string& channel, const std::string& nick,
                                           std::chrono::seconds limit = std::chrono::seconds(30)) const;
    // Waits until a line of someone else's holding the text has reached the client: in the
    // channel, when `where` is one, else in a private message from that nick.
    ::testing::AssertionResult WaitForMessage(const std::string& where, const std::string& text,
                                              std::chrono::seconds limit = std::chrono::seconds(30)) const;

    // Types a command line into the client, as its user would (e.g. "/dcc send kestrin /tmp/f");
    // weechat takes it in the server's buffer.
    ::testing::AssertionResult Command(const std::string& line) { return Send(line); }
    // Waits until a line of the status log or of the log of `where` holds the text.
    ::testing::AssertionResult WaitForLogText(const std::string& where, const std::string& text,
                                              std::chrono::seconds limit = std::chrono::seconds(30)) const;
    // The folder that files offered to the client go to; it takes every offer and every chat
    // at once.
    std::string Downloads() const;

    // Stops the client's process where it is (SIGSTOP), as a peer that hangs; Continue lets it
    // go on. Its connections stay open and their data waits in the kernel's buffers.
    ::testing::AssertionResult Pause();
    ::testing::AssertionResult Continue();

    // Ends the client and its tmux server and removes the home folder.
    void Stop();

    const std::string& Nick() const { return m_nick; }
    // What the client has logged of a channel or of its talk with a nick; "" when nothing.
    std::string Log(const std::string& where) const;

private:
    // The kind's own parts.
    void WriteConfiguration(uint16_t port) const;
    std::string StartCommand() const;
    std::string LogPath(const std::string& where) const;
    // The sender of a logged line of talk, and what was said; false for any other line.
    bool ReadSaid(const std::string& line, std::string& sender, std::string& text) const;
    // Whether a logged line tells that the nick joined.
    bool ReadJoined(const std::string& line, const std::string& nick) const;
    // The line its status log shows once the server has registered the client.
    static constexpr const char* kRegistered = "kestrin-peer: registered";

    // Starts weechat-headless as a child of this process; its pid goes to m_client.
    ::testing::AssertionResult StartDetached(uint16_t port);
    // Writes a line to weechat's FIFO.
    ::testing::AssertionResult WriteFifo(const std::string& line) const;

    // Sends the signal to the client program; false when it reached none.
    bool SignalClient(int signal) const;
    // Types a command line into the client.
    ::testing::AssertionResult Send(const std::string& line);
    // Runs tmux with this client's server; its stdout goes to `output` when given.
    ::testing::AssertionResult Tmux(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
    // Waits until a line of the log of `where` ("" for the status log) matches; `what` names
    // it for the failure.
    ::testing::AssertionResult WaitForLog(const std::string& where, const std::function<bool(const std::string&)>& match,
                                          std::chrono::seconds limit, const std::string& what) const;

    Kind m_kind;
    std::unique_ptr<TempDir> m_home;
    std::string m_socket;
    std::string m_nick;
    pid_t m_server = -1;
    pid_t m_client = -1;
};
