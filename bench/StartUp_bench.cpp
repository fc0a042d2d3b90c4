// Kestrin's start-up and exit as the program runs them, on the headless display, with settings
// of a user who has run it before (a nickname, the welcome tip seen), in a fresh settings folder.
//   - ToFirstPaintedFrame: from the application object's start to the main frame's first
//     picture on the display. Aim: under 200 ms.
//   - Exit: from closing the main frame (after its one-shot work) to the end of ExitInstance,
//     settings saved. Aim: under 100 ms.
#include "Framework.h"
#include "core/MainFrm.h"
#include "base/RegistryStore.h"
#include "core/PlumwickApp.h"
#include "display/headless/HeadlessDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const int kHeadless = setenv("KESTRIN_DISPLAY", "headless", 0) + setenv("KESTRIN_AUDIO", "null", 0);

// A settings folder of its own, with the settings of a returning user.
std::string Settings()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "kestrin-startup-XXXXXX").string();
        if (!mkdtemp(path.data()))
            std::abort();
        setenv("KESTRIN_CONFIG_DIR", path.c_str(), 1);
        CWinApp writer("Kestrin");
        writer.SetRegistryKey("Orvanne");
        writer.WriteProfileString("Nicknames", "Name1", "kestrin");
        writer.WriteProfileInt("One-shot information", "61234", 1);
        RegistryStore::FlushAll();
        return path;
    }();
    return folder;
}

void RunQueue()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

template <typename Done>
void RunUntil(Done done)
{
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > limit)
            std::abort();
        RunQueue();
        if (!done())
            ::Sleep(1);
    }
}

bool Painted()
{
    return g_mainFrame && !HeadlessDisplay::Active()->Snapshot(g_mainFrame->m_hWnd).IsEmpty();
}

// One start and exit; the two parts' times are given back.
void StartAndExit(double& start, double& exit)
{
    const Clock::time_point begin = Clock::now();
    CPlumwickApp app;
    if (!app.InitInstance())
        std::abort();
    RunUntil(Painted);
    start = std::chrono::duration<double>(Clock::now() - begin).count();

    RunUntil([] { return g_mainFrame->IsStartupDone(); });
    const Clock::time_point closing = Clock::now();
    app.m_pMainWnd->SendMessage(WM_CLOSE);
    app.ExitInstance();
    exit = std::chrono::duration<double>(Clock::now() - closing).count();
    RunQueue();
}

// Times every run in full; only one part's time counts.
void Measure(benchmark::State& state, bool exitPart, const char* aim)
{
    Settings();
    for (auto _ : state) {
        double start = 0, exit = 0;
        StartAndExit(start, exit);
        state.SetIterationTime(exitPart ? exit : start);
    }
    state.SetLabel(aim);
}

void ToFirstPaintedFrame(benchmark::State& state)
{
    Measure(state, false, "aim: under 200 ms");
}

void Exit(benchmark::State& state)
{
    Measure(state, true, "aim: under 100 ms");
}

BENCHMARK(ToFirstPaintedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Exit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
