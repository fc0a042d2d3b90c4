// A text pane whose scheme has pictures, painted at new sizes: a background
// stretched over the whole pane, a banner stretched across its width and a
// logo of its own size in a corner (the usual parts of a skin), with a hot
// spot whose mouse-over picture is stretched too.
//   - Dragged: a corner of the pane dragged, so the background and the banner
//     are scaled again for every paint.
//   - TallerOrShorter: only the height changes; the banner keeps its size and
//     need not be scaled again.
//   - NewPaneOfTheSameSize: a pane opens beside one of the same size and
//     scheme (a channel joined), and closes again.
//   - FullHistoryNarrowedAndWidened: a pane whose history is full made very
//     narrow and wide again, each step wrapping the whole history anew (the
//     narrow one into several times more rows than lines).
#include "Framework.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeManager.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const int kHeadless = setenv("KESTRIN_DISPLAY", "headless", 0);

// Smooth colours with some noise, so that scaling has work to do.
AlphaImage Picture(int width, int height, unsigned seed)
{
    AlphaImage image(width, height);
    BYTE* p = image.GetBits();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            *p++ = BYTE(192 + (seed >> 26));
            *p++ = BYTE(x * 255 / width);
            *p++ = BYTE(y * 255 / height);
            *p++ = BYTE((x + y + (seed >> 28)) & 0xFF);
        }
    }
    return image;
}

void AddPicture(CScheme& scheme, const char* name, const AlphaImage& picture, CSchemePlacement topLeft,
                CSchemePlacement bottomRight, bool drawn = true)
{
    auto* item = new CSchemeImage(name, &scheme);
    item->SetImage(picture);
    item->GetTopLeft() = topLeft;
    item->GetBottomRight() = bottomRight;
    scheme.AddItem(item);
    if (drawn)
        scheme.GetDrawOrder().Add(name);
}

// The scheme manager's built-in scheme dressed as a skin; settings go to a
// folder of their own, never to the user's.
class Skin {
public:
    Skin()
    {
        m_folder = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("KESTRIN_CONFIG_DIR", m_folder.c_str(), 1);
        g_schemeManager = new CSchemeManager;
        CScheme& scheme = *g_schemeManager->GetScheme(0);
        AddPicture(scheme, "background", Picture(320, 240, 1), CSchemePlacement(), CSchemePlacement(0, 256, 0, 0, 0, 256));
        AddPicture(scheme, "banner", Picture(200, 40, 2), CSchemePlacement(), CSchemePlacement(0, 256, 0, 48, 0, 0));
        AddPicture(scheme, "logo", Picture(64, 64, 3), CSchemePlacement(-72, 256, 0, 56, 0, 0),
                   CSchemePlacement(-8, 256, 0, 120, 0, 0));
        AddPicture(scheme, "glow", Picture(16, 16, 4), CSchemePlacement(-72, 256, 0, 56, 0, 0),
                   CSchemePlacement(-8, 256, 0, 120, 0, 0), false);
        auto* hotspot = new CSchemeHotspot("button", &scheme);
        hotspot->GetTopLeft() = CSchemePlacement(-72, 256, 0, 56, 0, 0);
        hotspot->GetBottomRight() = CSchemePlacement(-8, 256, 0, 120, 0, 0);
        scheme.AddItem(hotspot);
        hotspot->SetImage(1, "glow");
        scheme.GetDrawOrder().Add("button");
    }
    ~Skin()
    {
        delete g_schemeManager;
        g_schemeManager = nullptr;
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

struct Pane {
    Pane()
    {
        frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1016, 700}, nullptr, 0);
        pane.Create(RECT{0, 0, 1016, 700}, &frame, 1);
        pane.AddText(CellText("a line or two over the pictures"));
        pane.UpdateWindow();
    }
    ~Pane()
    {
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    void Resize(int width, int height)
    {
        pane.MoveWindow(0, 0, width, height, TRUE);
        pane.UpdateWindow();
    }
    CWnd frame;
    COutputWnd pane{1};
};

// A corner dragged in and out again, 8 pixels a step.
void BM_Dragged(benchmark::State& state)
{
    Skin skin;
    Pane p;
    int step = 0;
    for (auto _ : state) {
        const int in = 8 * std::abs(step++ % 100 - 50);
        p.Resize(1016 - in, 700 - in / 2);
    }
}
BENCHMARK(BM_Dragged)->Unit(benchmark::kMillisecond);

void BM_TallerOrShorter(benchmark::State& state)
{
    Skin skin;
    // The background stretches both ways: without it only the banner and
    // the logo are left, as in a skin with a plain background colour.
    CScheme& scheme = *g_schemeManager->GetScheme(0);
    scheme.GetDrawOrder().Remove(0);
    Pane p;
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        p.Resize(1016, tall ? 700 : 620);
    }
}
BENCHMARK(BM_TallerOrShorter)->Unit(benchmark::kMillisecond);

void BM_NewPaneOfTheSameSize(benchmark::State& state)
{
    Skin skin;
    Pane open;
    for (auto _ : state) {
        Pane joined;
        benchmark::DoNotOptimize(joined.pane.m_hWnd);
    }
}
BENCHMARK(BM_NewPaneOfTheSameSize)->Unit(benchmark::kMillisecond);

void BM_FullHistoryNarrowedAndWidened(benchmark::State& state)
{
    // The built-in scheme: the cost is the wrapping, not the pictures.
    Pane p;
    for (int i = 0; i < 2000; ++i)
        p.pane.AddText(CellText(("<kestrel> line " + std::to_string(i) +
                                 " of a conversation that goes on long enough to wrap when the pane is narrow")
                                    .c_str()));
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        p.Resize(narrow ? 120 : 1016, 700);
    }
}
BENCHMARK(BM_FullHistoryNarrowedAndWidened)->Unit(benchmark::kMillisecond);

}  // namespace
