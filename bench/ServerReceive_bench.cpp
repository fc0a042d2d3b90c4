// Lines received from a local server per second, from the socket until their delivery has
// ended: a fake server on loopback sends the recorded mix of real traffic
// (bench/data/irc_traffic.txt) as fast as the socket takes it, and the client cuts, posts,
// handles, classifies and delivers every line through its network window, as it runs.
// The fake server's socket headers come first: the framework's socket header allows them only
// before it.
#include "FakeIrcServer.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "ui/MessageLoop.h"
#include "ui/Wnd.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The recorded lines, each with CR LF, as one block.
std::string LoadTraffic(int& lines)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "irc_traffic.txt";
    std::ifstream in(path, std::ios::binary);
    std::string block;
    lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        block += line + "\r\n";
        ++lines;
    }
    if (lines == 0) {
        std::fprintf(stderr, "no traffic in %s\n", path.c_str());
        std::exit(1);
    }
    return block;
}

void BM_ServerLinesToDelivery(benchmark::State& state)
{
    int linesPerBlock = 0;
    FakeServer server(LoadTraffic(linesPerBlock));
    CNetworkControl control;
    Counter counter;
    CNetworkWnd& window = *control.GetNetworkWnd();
    window.SendMessage(UM_Connect, server.Port(), reinterpret_cast<LPARAM>(new CString("127.0.0.1")));
    // The connect notification posts nothing: a timer makes the wait look again.
    counter.SetTimer(1, 5);
    PumpUntil([&] { return window.GetSocket()->IsConnected(); });
    counter.KillTimer(1);

    // One block first: how many of its lines end in a delivery (a few are not IRC messages
    // the kinds recognise, and are notes instead).
    server.SendBlocks(1);
    long long perBlock = 0;
    for (long long last = -1; perBlock != last;) {
        last = perBlock;
        MSG msg;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
        perBlock = counter.delivered;
    }

    const int blocks = int(state.range(0));
    for (auto _ : state) {
        const long long target = counter.delivered + perBlock * blocks;
        server.SendBlocks(blocks);
        PumpUntil([&] { return counter.delivered >= target; });
    }
    const double lines = double(state.iterations()) * blocks * linesPerBlock;
    state.SetItemsProcessed(int64_t(lines));
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["target lines/s"] = 500000;
    state.counters["delivered/line"] = double(perBlock) / linesPerBlock;
    window.SendMessage(UM_ResetSocket);
}

BENCHMARK(BM_ServerLinesToDelivery)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
