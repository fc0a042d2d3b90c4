// A channel's nick list filled from a NAMES reply of a large channel: each name is looked up
// (it may be there already) and added in its sorted place. Aim: a channel of 10,000 people fills
// in well under a second, so joining it does not freeze the window.
#include "Framework.h"
#include "windows/NamesList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kHeadless = setenv("KESTRIN_DISPLAY", "headless", 0);

void BM_FillFromNames(benchmark::State& state)
{
    std::vector<CString> nicks;
    for (int i = 0; i < state.range(0); ++i)
        nicks.push_back(CString(("user" + std::to_string(i * 7919 % 100003)).c_str()));
    CWnd frame;
    frame.CreateEx(0, nullptr, "#bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 600}, nullptr, 0);
    for (auto _ : state) {
        CNamesList list("#bench");
        list.Create(RECT{100, 0, 200, 600}, &frame, 0x4002);
        for (std::size_t i = 0; i < nicks.size(); ++i) {
            if (list.FindNick(nicks[i]) < 0)
                list.AddNick(nicks[i], i % 50 == 0, i % 20 == 0);
        }
        list.DestroyWindow();
    }
    state.counters["names/s"] =
        benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    frame.DestroyWindow();
}
BENCHMARK(BM_FillFromNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
