// A channel of 2,000 people in a shown channel window, churned by a fake server on loopback:
// 30,000 JOIN, PART and NICK lines a round, each naming someone in the middle of the nick list.
// Lines per second until the last one is handled and the window painted, and beside it irssi's
// rate on the same lines (bench/peer_flood.py --churn) and how many times as fast ours was.
#include "FakeIrcServer.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "core/NetworkWnd.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "windows/ChanWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kMembers = 2000;
constexpr int kOperators = 50;
constexpr int kCycles = 10000;  // three lines each

// The channel's people come in by JOIN; the first few are made operators.
std::string Members()
{
    std::string lines;
    for (int i = 0; i < kMembers; ++i)
        lines += ":u" + std::to_string(i) + "!user@churn.example JOIN #churn\r\n";
    for (int i = 0; i < kOperators; ++i)
        lines += ":churn.example MODE #churn +o u" + std::to_string(i) + "\r\n";
    return lines;
}

// Someone takes another nick, leaves under it and comes back under the first: a round ends with
// the channel as it began, so rounds can follow each other.
std::string Churn()
{
    std::string lines;
    for (int c = 0; c < kCycles; ++c) {
        const std::string n = std::to_string(kOperators + c % (kMembers - kOperators));
        lines += ":u" + n + "!user@churn.example NICK :w" + n + "\r\n";
        lines += ":w" + n + "!user@churn.example PART #churn :churning\r\n";
        lines += ":u" + n + "!user@churn.example JOIN #churn\r\n";
    }
    return lines;
}

// irssi's lines a second on the same churn, from bench/peer_flood.py; 0 when it could not run.
double IrssiRate()
{
    const std::string script = std::string(KESTRIN_SOURCE_DIR) + "/bench/peer_flood.py";
    const std::string command = "python3 '" + script + "' --churn --members " + std::to_string(kMembers) +
                                " --operators " + std::to_string(kOperators) + " --cycles " +
                                std::to_string(kCycles) + " irssi 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    double rate = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        std::sscanf(line, "irssi %lf", &rate);
    return pclose(pipe) == 0 ? rate : 0;
}

void BM_ChurnInAShownChannelOf2000(benchmark::State& state)
{
    FakeServer server(Churn(), Members());
    g_state.currentNick = "kestrin";
    CWinApp app("Kestrin");
    CMDIFrameWnd* frame = MakeMainFrame(app);
    CNetworkControl control;
    Counter counter(-30000);
    auto* window = new CChanWnd("#churn");
    window->Create();
    CNetworkWnd& network = *control.GetNetworkWnd();
    network.SendMessage(UM_Connect, server.Port(), reinterpret_cast<LPARAM>(new CString("127.0.0.1")));
    PumpUntil([&] { return window->GetNamesList()->GetCount() == kMembers && counter.delivered >= kMembers + kOperators; });
    g_state.connected = 1;

    const long long perRound = 3LL * kCycles;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long long target = counter.delivered + perRound;
        server.SendBlocks(1);
        PumpUntil([&] { return counter.delivered >= target; });
        // What the last batch changed is on the screen.
        window->GetNamesList()->UpdateWindow();
        window->GetPane()->UpdateWindow();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (window->GetNamesList()->GetCount() != kMembers)
        state.SkipWithError("the nick list lost count of the channel");
    network.SendMessage(UM_ResetSocket);
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;

    const double lines = double(state.iterations()) * double(perRound);
    state.SetItemsProcessed(int64_t(lines));
    const double ours = lines / seconds;
    state.counters["lines/s"] = ours;
    // irssi after ours, so the two figures are of the same minute.
    if (const double irssi = IrssiRate(); irssi > 0) {
        state.counters["irssi lines/s"] = irssi;
        state.counters["x irssi"] = ours / irssi;
    }
    state.counters["target x irssi"] = 5;
}

BENCHMARK(BM_ChurnInAShownChannelOf2000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
