// A full pane of text drawn with the glyph cache, cell by cell as the text pane paints: an
// 800 x 600 image of 12-pixel text in a few colours, some cells on a background colour, the
// glyphs of each cell deferred behind the next cell's background. Also the cost of measuring
// the same text (every re-wrap does) and of building a font's cache once.
#include "windows/GlyphBatch.h"
#include "windows/GlyphFont.h"
#include "windows/RgbImage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
const COLORREF kColours[] = {RGB(0, 0, 0), RGB(0, 0, 160), RGB(160, 0, 0), RGB(0, 120, 0)};

// Chat-like lines long enough to fill the pane's width.
std::vector<std::string> PaneLines()
{
    const char* const words[] = {"<kestrel>", "hello", "everyone,", "has", "anyone", "seen", "the", "new",
                                 "release?", "it", "wraps", "long", "lines", "nicely", "and", "colours", "too"};
    std::vector<std::string> lines;
    for (int n = 0; n < 60; ++n) {
        std::string line;
        for (int w = n; line.size() < 140; ++w)
            line += std::string(words[w % 17]) + ' ';
        lines.push_back(line);
    }
    return lines;
}

void DrawPane(benchmark::State& state, BOOL oversampled)
{
    GlyphFont font("Arial", 12, oversampled, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    RgbImage image(kWidth, kHeight);
    const std::vector<std::string> lines = PaneLines();
    long cells = 0;
    for (auto _ : state) {
        image.Fill(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        GlyphBatch batch;
        int y = 0;
        for (std::size_t l = 0; y < kHeight && l < lines.size(); ++l, y += font.GetHeight()) {
            int x = 4;
            for (std::size_t i = 0; i < lines[l].size() && x < kWidth; ++i) {
                const COLORREF background = (i / 8) % 5 == 4 ? RGB(255, 255, 160) : COLORREF(-1);
                x += font.DrawText(image, x, y, &lines[l][i], 1, kColours[(i / 12) % 4], background);
                ++cells;
            }
        }
        batch.Flush();
        benchmark::DoNotOptimize(image.GetBits());
    }
    state.counters["cells/s"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
}

void BM_DrawPane(benchmark::State& state) { DrawPane(state, FALSE); }
void BM_DrawPaneOversampled(benchmark::State& state) { DrawPane(state, TRUE); }

void BM_MeasurePane(benchmark::State& state)
{
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    const std::vector<std::string> lines = PaneLines();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& line : lines)
            for (char c : line)
                total += font.GetCharWidth(BYTE(c));
        benchmark::DoNotOptimize(total);
    }
}

void BM_RenderGlyphs(benchmark::State& state)
{
    for (auto _ : state) {
        GlyphFont font("Arial", 12, BOOL(state.range(0)), FALSE, FALSE, FALSE);
        font.RenderGlyphs();
        benchmark::DoNotOptimize(font.GetCharWidth('W'));
    }
}

}  // namespace

BENCHMARK(BM_DrawPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPaneOversampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasurePane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
