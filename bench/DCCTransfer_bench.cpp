// Files over direct connections on loopback, 1 GiB each and checked byte for byte: Kestrin to
// Kestrin, each real peer program (irssi, weechat) to Kestrin and Kestrin to each, and irssi to
// weechat, the rate that peers reach among themselves. Each reports its rate as "GB/s" (10^9
// bytes a second, from the offer to the last byte on the receiver's disk). The aim: Kestrin to
// Kestrin at 1.5 GB/s or more, and every transfer with a peer at least as fast as the peers'.
//
// Everything is real: ngircd on loopback carries the offers, Kestrin's main frame and DCC control
// are the program's own, the peers run as in the integration tests. A leg whose programs are
// missing is skipped with the reason. The files live in memory (/dev/shm, where there is one):
// a shared machine's disk would be measured instead of the transfers.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/FriendLevel.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "script/SystemVariables.h"
#include "support/NgircdServer.h"
#include "support/PeerClient.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSize = uint64_t(1) << 30;
constexpr auto kLimit = std::chrono::minutes(5);
const char* const kName = "big.bin";

// The whole run's server, client, peers and file, made at the first leg.
class World {
public:
    static World& Get()
    {
        if (!s_world)
            s_world.reset(new World);
        return *s_world;
    }
    // Ends the client, the peers and the server while the program's globals still live.
    static void End() { s_world.reset(); }

    std::string Missing(PeerClient::Kind kind) const
    {
        if (!m_error.empty())
            return m_error;
        if (!PeerClient::Available(kind))
            return std::string("not installed: ") + PeerClient::Packages(kind);
        return "";
    }

    PeerClient& Peer(PeerClient::Kind kind) { return kind == PeerClient::Kind::Irssi ? m_irssi : m_weechat; }
    const std::string& Error() const { return m_error; }
    std::string Source() const { return m_offered / kName; }
    std::string Received() const { return m_downloads / kName; }

    void Run(const std::string& line) { g_commandProcessor->ProcessLine(line.c_str(), "", "", nullptr); }

    // The client's transfer windows, all finished and showing "Completed OK"; empty when one is
    // not.
    std::string Outcome() const
    {
        std::string outcome = "no transfer window";
        for (HWND child = GetWindow(m_client->main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* window = dynamic_cast<CDCCWnd*>(CWnd::FromHandle(child))) {
                if (!window->IsFinished())
                    return "";
                outcome = window->GetStatus().str();
                if (outcome != "Completed OK")
                    return outcome;
            }
        return outcome;
    }

    // Waits (running the client) until `done` holds; false after the limit.
    bool Wait(const std::function<bool()>& done) { return PumpUntil(done, kLimit); }

    // Closes the transfer windows and removes every received copy.
    void Clear()
    {
        std::vector<CWnd*> windows;
        for (HWND child = GetWindow(m_client->main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* window = dynamic_cast<CDCCWnd*>(CWnd::FromHandle(child)))
                windows.push_back(window);
        for (CWnd* window : windows)
            window->DestroyWindow();
        PumpPending();
        std::error_code ignored;
        std::filesystem::remove(Received(), ignored);
        for (PeerClient* peer : {&m_irssi, &m_weechat})
            if (!peer->Downloads().empty())
                std::filesystem::remove(peer->Downloads() + "/" + kName, ignored);
    }

private:
    World() : m_irc(Options()), m_weechat(PeerClient::Kind::Weechat)
    {
        if (!NgircdServer::Available()) {
            m_error = "ngircd is not installed";
            return;
        }
        if (!m_irc.Start()) {
            m_error = "ngircd did not start";
            return;
        }
        MakeSource();
        m_client = std::make_unique<ClientSide>(false);
        m_client->Configure(0, "127.0.0.1", m_irc.Port());
        g_systemVariables = new SystemVariables;
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        WatchedConnectDlg dialog;
        if (m_client->ConnectThroughTheDialog(dialog) != 0 || g_state.connected != 1 || !g_dccControl) {
            m_error = "Kestrin did not connect";
            return;
        }
        g_dccControl->SetTypeFolder(0, m_downloads.Path().c_str());
        g_dccControl->SetAllow(CDCCControl::AllowEverybody);
        g_dccControl->SetAutomatic(CDCCControl::AskNever);
        // The peers offer the file again and again, faster than the flood guard lets a stranger
        // make offers: they are friends.
        SetFriendLevelLookup([](const CString& address) {
            return address.Left(4) == "ivy!" || address.Left(5) == "wren!" ? 1 : 0;
        });
        if (PeerClient::Available(PeerClient::Kind::Irssi) && !m_irssi.Connect(m_irc.Port(), "ivy"))
            m_error = "irssi did not connect";
        if (PeerClient::Available(PeerClient::Kind::Weechat) && !m_weechat.Connect(m_irc.Port(), "wren"))
            m_error = "weechat did not connect";
    }

    static NgircdServer::Options Options()
    {
        // A client busy with a transfer answers the server's PING late.
        NgircdServer::Options options;
        options.pingTimeoutSeconds = 300;
        return options;
    }

    // A file whose bytes no run of zeros or repeats could fake.
    void MakeSource() const
    {
        std::ofstream out(Source(), std::ios::binary);
        std::vector<uint64_t> block(1 << 17);
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (uint64_t written = 0; written < kSize; written += block.size() * sizeof(uint64_t)) {
            for (uint64_t& word : block) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                word = x;
            }
            out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(uint64_t)));
        }
    }

    NgircdServer m_irc;
    TempDir m_offered, m_downloads;
    std::unique_ptr<ClientSide> m_client;
    PeerClient m_irssi, m_weechat;
    std::string m_error;
    static std::unique_ptr<World> s_world;
};

std::unique_ptr<World> World::s_world;

uint64_t SizeOf(const std::string& path)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Whether the copy holds exactly the source's bytes.
bool SameBytes(const std::string& copy, const std::string& source)
{
    std::ifstream a(copy, std::ios::binary), b(source, std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    for (;;) {
        a.read(x.data(), std::streamsize(x.size()));
        b.read(y.data(), std::streamsize(y.size()));
        if (a.gcount() != b.gcount() || std::memcmp(x.data(), y.data(), std::size_t(a.gcount())) != 0)
            return false;
        if (a.gcount() == 0)
            return a.eof() && b.eof();
    }
}

// The processor time this process has used, all threads.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs one transfer: `start` offers the file, `arrived` tells when the receiver has it all and
// `copy` is where. The time is the iteration's.
void Transfer(benchmark::State& state, const std::function<void()>& start, const std::function<bool()>& arrived,
              const std::string& copy)
{
    World& world = World::Get();
    for (auto _ : state) {
        world.Clear();
        const auto begun = std::chrono::steady_clock::now();
        const double cpuBegun = ProcessCpuSeconds();
        start();
        if (!world.Wait(arrived)) {
            state.SkipWithError("the file did not arrive within the limit");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        const double cpu = ProcessCpuSeconds() - cpuBegun;
        state.SetIterationTime(seconds);
        if (!SameBytes(copy, world.Source())) {
            state.SkipWithError("the copy differs from the file");
            return;
        }
        state.counters["GB/s"] = double(kSize) / seconds / 1e9;
        // What the transfer cost this process (both ends, Kestrin to Kestrin), which a busy
        // machine distorts far less than the rate.
        state.counters["CPU s/GB"] = cpu / (double(kSize) / 1e9);
    }
    world.Clear();
}

void KestrinToKestrin(benchmark::State& state)
{
    World& world = World::Get();
    if (!world.Error().empty()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    // The offer to itself comes back through the server and is taken at once.
    Transfer(state, [&] { world.Run("/dcc send kestrin " + world.Source()); },
             [&] { return SizeOf(world.Received()) == kSize && world.Outcome() == "Completed OK"; }, world.Received());
}

void PeerToKestrin(benchmark::State& state, PeerClient::Kind kind)
{
    World& world = World::Get();
    if (const std::string missing = world.Missing(kind); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    PeerClient& peer = world.Peer(kind);
    Transfer(state, [&] { peer.Command("/dcc send kestrin " + world.Source()); },
             [&] { return SizeOf(world.Received()) == kSize && world.Outcome() == "Completed OK"; }, world.Received());
}

void KestrinToPeer(benchmark::State& state, PeerClient::Kind kind)
{
    World& world = World::Get();
    if (const std::string missing = world.Missing(kind); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    PeerClient& peer = world.Peer(kind);
    const std::string copy = peer.Downloads() + "/" + kName;
    Transfer(state, [&] { world.Run("/dcc send " + peer.Nick() + " " + world.Source()); },
             [&] { return SizeOf(copy) == kSize && world.Outcome() == "Completed OK"; }, copy);
}

void IrssiToWeechat(benchmark::State& state)
{
    World& world = World::Get();
    for (PeerClient::Kind kind : {PeerClient::Kind::Irssi, PeerClient::Kind::Weechat})
        if (const std::string missing = world.Missing(kind); !missing.empty()) {
            state.SkipWithError(missing.c_str());
            return;
        }
    PeerClient& from = world.Peer(PeerClient::Kind::Irssi);
    PeerClient& to = world.Peer(PeerClient::Kind::Weechat);
    const std::string copy = to.Downloads() + "/" + kName;
    // weechat reports each finished file in its core buffer; the size alone could be an early
    // look.
    const auto finished = [&] {
        const std::string log = to.Log(""), mark = std::string("file ") + kName + " received from " + from.Nick();
        std::size_t n = 0;
        for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            ++n;
        return n;
    };
    std::size_t before = 0;
    Transfer(state, [&] { before = finished(); from.Command("/dcc send " + to.Nick() + " " + world.Source()); },
             [&] { return SizeOf(copy) == kSize && finished() > before; }, copy);
}

}  // namespace

BENCHMARK(KestrinToKestrin)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeerToKestrin, Irssi, PeerClient::Kind::Irssi)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeerToKestrin, Weechat, PeerClient::Kind::Weechat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KestrinToPeer, Irssi, PeerClient::Kind::Irssi)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KestrinToPeer, Weechat, PeerClient::Kind::Weechat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IrssiToWeechat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    benchmark::RunSpecifiedBenchmarks();
    World::End();
    benchmark::Shutdown();
    return 0;
}
