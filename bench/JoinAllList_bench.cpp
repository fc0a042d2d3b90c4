// The join window's All channels page filled by a search: 50,000 LIST replies from a fake server
// on loopback, each a row of the page's list. The time from the reply's first line to the list
// whole and drawn, and how often the list was painted meanwhile. Aims: under 0.5 s, and the list
// painted once at the end, not once a row.
#include "FakeIrcServer.h"
#include "core/GlobalState.h"
#include "core/NetworkWnd.h"
#include "dialogs/JoinAll.h"
#include "dialogs/JoinWindow.h"
#include "ui/MDIFrameWnd.h"
#include "ui/PropertyPage.h"
#include "ui/PropertySheet.h"
#include "ui/WinApp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

constexpr int kChannels = 50000;
constexpr int kAllPage = 3;

std::string Replies()
{
    std::string lines = ":list.example 321 kestrin Channel :Users  Name\r\n";
    for (int i = 0; i < kChannels; ++i)
        lines += ":list.example 322 kestrin #channel" + std::to_string(i) + " " + std::to_string(2 + i % 40) +
                 " :a topic for channel " + std::to_string(i) + " of the bench\r\n";
    lines += ":list.example 323 kestrin :End of LIST\r\n";
    return lines;
}

// Runs the loop until done holds, counting the paints that window gets from it.
void PumpCountingPaints(HWND window, int& paints, const std::function<bool()>& done)
{
    MSG msg;
    while (!done() && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_PAINT && msg.hwnd == window)
            ++paints;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void BM_AllChannelsPageTakes50000Replies(benchmark::State& state)
{
    FakeServer server(Replies());
    g_state.currentNick = "kestrin";
    CWinApp app("Kestrin");
    CMDIFrameWnd* frame = MakeMainFrame(app);
    CNetworkControl control;
    CNetworkWnd& network = *control.GetNetworkWnd();
    network.SendMessage(UM_Connect, server.Port(), reinterpret_cast<LPARAM>(new CString("127.0.0.1")));
    g_state.connected = 1;
    CJoinWindow::Open();
    if (!g_joinWindow) {
        state.SkipWithError("the join window did not open");
        return;
    }
    g_joinWindow->GetSheet().SetActivePage(kAllPage);
    PumpUntil([] { return true; });
    CPropertyPage* page = g_joinWindow->GetSheet().GetActivePage();
    CWnd* search = page->GetDlgItem(CJoinAll::kSearch);
    const HWND list = page->GetDlgItem(CJoinAll::kList)->m_hWnd;

    double seconds = 0;
    int rows = 0, paints = 0;
    for (auto _ : state) {
        int painted = 0;
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CJoinAll::kSearch, BN_CLICKED), reinterpret_cast<LPARAM>(search->m_hWnd));
        const auto start = std::chrono::steady_clock::now();
        server.SendBlocks(1);
        PumpCountingPaints(list, painted, [&] { return search->IsWindowEnabled() != FALSE; });
        // What is still to paint is painted now: once more.
        RECT due{};
        if (GetUpdateRect(list, &due, FALSE))
            ++painted;
        UpdateWindow(list);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rows = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
        paints = painted;
    }
    if (rows != kChannels)
        state.SkipWithError("the list does not hold every channel");
    g_joinWindow->SendMessage(WM_CLOSE);
    network.SendMessage(UM_ResetSocket);
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;

    state.counters["ms a search"] = 1000 * seconds / double(state.iterations());
    state.counters["target ms"] = 500;
    state.counters["list paints a search"] = paints;
}

BENCHMARK(BM_AllChannelsPageTakes50000Replies)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
