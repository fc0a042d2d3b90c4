// The text pane at work: chat lines appended to a 1000 x 700 pane (marked for
// addresses, stored, wrapped to its width, scroll bar kept up), and a full
// repaint of that pane full of text. Aims: a million lines a second, and a
// full repaint in under 2 ms.
#include "Framework.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Headless: the benchmark measures the pane, not a desktop.
const int kHeadless = setenv("KESTRIN_DISPLAY", "headless", 0);

// Chat lines of 40 to 200 characters with colours, bold, a link now and then
// and an unbroken word, so that most of them wrap.
std::vector<CellText> ChatLines()
{
    const char* const words[] = {"hello", "everyone,", "has", "anyone", "seen", "the", "new", "release?", "it",
                                 "wraps", "\x02long\x02", "lines", "nicely", ("\x03" "04and"), "colours\x0f", "too",
                                 "http://kestrin.example/notes.html", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
    std::vector<CellText> lines;
    unsigned seed = 7;
    for (int n = 0; n < 256; ++n) {
        std::string line = "\x03" "05<\x08kestrel\x08>\x0f ";
        const std::size_t length = 40 + (seed = seed * 1103515245 + 12345) % 160;
        for (int w = n; line.size() < length; ++w)
            line += std::string(words[(w * 7 + n) % 18]) + ' ';
        lines.emplace_back(line.c_str());
    }
    return lines;
}

struct Pane {
    Pane()
    {
        frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1016, 700}, nullptr, 0);
        pane.Create(RECT{0, 0, 1016, 700}, &frame, 1);
        pane.UpdateWindow();
    }
    ~Pane()
    {
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    CWnd frame;
    COutputWnd pane{1};
};

void BM_AppendLines(benchmark::State& state)
{
    Pane p;
    const std::vector<CellText> lines = ChatLines();
    long appended = 0;
    for (auto _ : state) {
        for (const CellText& line : lines)
            p.pane.AddText(line);
        appended += long(lines.size());
    }
    state.counters["lines/s"] = benchmark::Counter(double(appended), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendLines);

void BM_FullRepaint(benchmark::State& state)
{
    Pane p;
    const std::vector<CellText> lines = ChatLines();
    for (const CellText& line : lines)
        p.pane.AddText(line);
    p.pane.UpdateWindow();
    for (auto _ : state) {
        p.pane.Invalidate(FALSE);
        p.pane.UpdateWindow();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
