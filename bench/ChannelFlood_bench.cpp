// A joined channel flooded by a fake server on loopback: lines per second from the socket until
// they are shown in a visible channel window's pane, its repaints included (the last line must be
// on the screen when the wait ends); and the memory of 20 channel windows whose histories are
// full, which must stay flat when more lines arrive.
#include "FakeIrcServer.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "windows/ChanWnd.h"
#include "windows/OutputWnd.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinesPerBlock = 1000;

std::string FloodBlock(const char* channel)
{
    std::string block;
    for (int i = 0; i < kLinesPerBlock; ++i)
        block += ":flooder" + std::to_string(i % 7) + "!f@flood.example PRIVMSG " + channel +
                 " :line " + std::to_string(i) + " of the flood, with some words to wrap and paint\r\n";
    return block;
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The program's frame and one connected network control, as a running client has them.
struct Client {
    Client()
    {
        g_state.currentNick = "kestrin";
        frame = new CMDIFrameWnd;
        frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 740});
        app.m_pMainWnd = frame;
    }
    ~Client()
    {
        control.GetNetworkWnd()->SendMessage(UM_ResetSocket);
        frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    void ConnectTo(FakeServer& server, Counter& counter)
    {
        CNetworkWnd& window = *control.GetNetworkWnd();
        window.SendMessage(UM_Connect, server.Port(), reinterpret_cast<LPARAM>(new CString("127.0.0.1")));
        counter.SetTimer(1, 5);
        PumpUntil([&] { return window.GetSocket()->IsConnected(); });
        counter.KillTimer(1);
        g_state.connected = 1;
    }

    CWinApp app{"Kestrin"};
    CNetworkControl control;
    CMDIFrameWnd* frame = nullptr;
};

std::string LastPaneLine(const COutputWnd& pane)
{
    std::string text(70000, '\0');
    text.resize(std::size_t(pane.GetText(text.data(), int(text.size()))));
    const std::size_t end = text.rfind("\r\n", text.size() - 3);
    return text.substr(end == std::string::npos ? 0 : end + 2);
}

void BM_FloodIntoAVisibleChannelWindow(benchmark::State& state)
{
    FakeServer server(FloodBlock("#flood"));
    Client client;
    Counter counter(-30000);
    auto* window = new CChanWnd("#flood");
    window->Create();
    client.ConnectTo(server, counter);
    const int blocks = int(state.range(0));
    for (auto _ : state) {
        const long long target = counter.delivered + (long long)kLinesPerBlock * blocks;
        server.SendBlocks(blocks);
        PumpUntil([&] { return counter.delivered >= target; });
        // The pane paints what it holds now: the last line is on the screen.
        window->GetPane()->UpdateWindow();
    }
    if (LastPaneLine(*window->GetPane()).find("line 999 of the flood") == std::string::npos)
        state.SkipWithError("the last line is not in the pane");
    const double lines = double(state.iterations()) * blocks * kLinesPerBlock;
    state.SetItemsProcessed(int64_t(lines));
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["target lines/s"] = 500000;
    state.counters["resident MB"] = ResidentKiB() / 1024.0;
}

BENCHMARK(BM_FloodIntoAVisibleChannelWindow)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwentyFullChannelWindows(benchmark::State& state)
{
    FakeServer server([] {
        std::string all;
        for (int c = 0; c < 20; ++c) all += FloodBlock(("#chan" + std::to_string(c)).c_str());
        return all;
    }());
    Client client;
    Counter counter(-30000);
    std::vector<CChanWnd*> windows;
    for (int c = 0; c < 20; ++c) {
        windows.push_back(new CChanWnd(("#chan" + std::to_string(c)).c_str()));
        windows.back()->Create();
    }
    client.ConnectTo(server, counter);
    const long before = ResidentKiB();
    // Enough for every ring to be full, then as much again: the second half must not grow.
    long full = 0;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            const long long target = counter.delivered + 20LL * kLinesPerBlock * 2;
            server.SendBlocks(2);
            PumpUntil([&] { return counter.delivered >= target; });
            if (round == 0) full = ResidentKiB();
        }
    }
    state.counters["resident MB before"] = before / 1024.0;
    state.counters["resident MB full"] = full / 1024.0;
    state.counters["resident MB after more"] = ResidentKiB() / 1024.0;
    state.counters["target resident MB"] = 40;
}

BENCHMARK(BM_TwentyFullChannelWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
