// Drawing a full text pane of 80 x 50 characters into a 24-bit image: through the device
// context (transparent and with cell backgrounds), and as a client with its own glyph cache
// does it, blending one coverage mask per character.
#include "gfx/DC.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 50;

// Chat-like lines of code page 1252 text, the same on every run.
std::vector<std::string> PaneText()
{
    // The last two-byte word is written as two escapes because a hex escape takes in every hex
    // digit after it: "\x805" would be read as one number.
    static const char* words[] = {"hello", "kestrin", "channel", "#linux", "nick", "the", "quick", "brown", "fox",
                                  "caf\xE9", "na\xEFve", "\x80\x35", "ok", "!", "what's", "up?", "[12:34]", "<bob>"};
    std::vector<std::string> lines;
    // A fixed seed and unsigned arithmetic, which wraps on overflow, repeat the same word
    // sequence.
    unsigned seed = 12345;
    for (int r = 0; r < kRows; ++r) {
        std::string line;
        while (line.size() < kColumns) {
            seed = seed * 1103515245 + 12345;
            // The upper bits choose the word, since the low bits of such a generator repeat after
            // very few steps.
            line += words[(seed >> 16) % (sizeof words / sizeof *words)];
            line += ' ';
        }
        // Cuts the overshoot, perhaps inside a word, so that drawing may pass kColumns as the
        // length of any line.
        line.resize(kColumns);
        lines.push_back(line);
    }
    return lines;
}

// The font is declared before both device contexts, so it is destroyed after them. The first
// context only measures: the image's size must be known before there is a surface to attach to the
// second.
struct Pane {
    Pane()
    {
        // A negative height asks for the height of the characters, not of the cell, so rows are
        // spaced by the measured tmHeight and not by 13.
        font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
        CFont* unused = measure.SelectObject(&font);
        (void)unused;
        measure.GetTextMetrics(&tm);
        image = Surface(kColumns * tm.tmAveCharWidth + 8, kRows * tm.tmHeight);
        dc.AttachSurface(&image);
        dc.SelectObject(&font);
        lines = PaneText();
    }

    CFont font;
    CDC measure, dc;
    TEXTMETRIC tm{};
    Surface image;
    std::vector<std::string> lines;
};

void BM_PaneTransparent(benchmark::State& state)
{
    Pane pane;
    pane.dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        // Transparent text leaves old pixels between its strokes, so each pass clears the image
        // first, and the clearing is timed too.
        pane.image.Fill(pane.image.Bounds(), RGB(255, 255, 255));
        for (int r = 0; r < kRows; ++r)
            pane.dc.TextOut(0, r * pane.tm.tmHeight, pane.lines[std::size_t(r)].c_str(), kColumns);
        benchmark::DoNotOptimize(pane.image.Data());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_PaneTransparent)->Unit(benchmark::kMicrosecond);

// Every word in its own colour on its own background, as coloured chat text is drawn.
void BM_PaneColouredCells(benchmark::State& state)
{
    Pane pane;
    // Opaque text paints its own cells, so this benchmark needs no fill between passes.
    pane.dc.SetBkMode(OPAQUE);
    static const COLORREF colours[] = {RGB(0, 0, 0), RGB(0, 0, 127), RGB(0, 147, 0), RGB(255, 0, 0), RGB(127, 0, 0)};
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) {
            const std::string& line = pane.lines[std::size_t(r)];
            int x = 0;
            std::size_t start = 0;
            while (start < line.size()) {
                const std::size_t space = line.find(' ', start);
                // A piece keeps its closing space, so the background runs on to the next word: "ok
                // ! " gives pieces at 0 and 3, with lengths 3 and 2.
                const std::size_t end = space == std::string::npos ? line.size() : space + 1;
                const int n = int(end - start);
                // The piece's offset picks both colours: at offset 5 the text takes entry 0 and
                // the background's green is 255 - 2 * 20 = 215.
                pane.dc.SetTextColor(colours[start % 5]);
                pane.dc.SetBkColor(RGB(255, 255 - (start % 3) * 20, 255));
                pane.dc.TextOut(x, r * pane.tm.tmHeight, line.c_str() + start, n);
                x += pane.dc.GetTextExtent(line.c_str() + start, n).cx;
                start = end;
            }
        }
        benchmark::DoNotOptimize(pane.image.Data());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_PaneColouredCells)->Unit(benchmark::kMicrosecond);

void BM_PaneGlyphMasks(benchmark::State& state)
{
    Pane pane;
    std::array<GlyphMask, 256> masks;
    // All masks are made before the timed loop, which therefore measures blending alone.
    for (int c = 0; c < 256; ++c)
        pane.font.GetGlyphMask(BYTE(c), &masks[std::size_t(c)]);
    for (auto _ : state) {
        pane.image.Fill(pane.image.Bounds(), RGB(255, 255, 255));
        for (int r = 0; r < kRows; ++r) {
            int x = 0;
            for (char ch : pane.lines[std::size_t(r)]) {
                // Where char is signed, 0xE9 would index at -23 without the cast.
                const GlyphMask& m = masks[static_cast<BYTE>(ch)];
                pane.dc.BlendMask(x + m.originX, r * pane.tm.tmHeight + m.originY, m.coverage.data(), m.width, m.height,
                                  RGB(0, 0, 0));
                // The pen moves by the advance, not by the mask's width, which may differ from it.
                x += m.advance;
            }
        }
        benchmark::DoNotOptimize(pane.image.Data());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_PaneGlyphMasks)->Unit(benchmark::kMicrosecond);

} // namespace
