// Fractal's drawing into a 400 x 400 picture on one thread, as its window's thread draws it:
// frames per second for the opening view of each picture, and for the Koch snowflake at its
// deepest (depth 20). Aims: Mandelbrot 100 frames/s, Newton-Raphson 5, Koch at depth 20 10.
// Each run first checks a pixel of the picture the tests expect.
#include "FractalDraw.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using namespace fractal;

constexpr int kSide = 400;
constexpr int kStride = kSide * 3;

struct Picture {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(std::size_t(kStride) * kSide);
    Canvas canvas{kSide, kSide, kStride, bytes.data()};
    bool Is(int x, int y, unsigned char blue, unsigned char green, unsigned char red) const
    {
        const unsigned char* p = bytes.data() + y * kStride + 3 * x;
        return p[0] == blue && p[1] == green && p[2] == red;
    }
    int Drawn() const
    {
        int drawn = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            drawn += bytes[i] || bytes[i + 1] || bytes[i + 2];
        return drawn;
    }
};

void Frames(benchmark::State& state, Kind kind, const View& view, bool (*expected)(const Picture&))
{
    const std::atomic<bool> never{false};
    Picture picture;
    Draw(kind, picture.canvas, view, never, nullptr);
    if (!expected(picture)) {
        state.SkipWithError("the picture is not the one the tests expect");
        return;
    }
    for (auto _ : state) {
        Draw(kind, picture.canvas, view, never, nullptr);
        benchmark::DoNotOptimize(picture.bytes.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void MandelbrotOpening(benchmark::State& state)
{
    Frames(state, Mandelbrot, InitialView(Mandelbrot), [](const Picture& p) { return p.Is(200, 200, 248, 7, 7); });
}

void NewtonOpening(benchmark::State& state)
{
    Frames(state, Newton, InitialView(Newton), [](const Picture& p) { return p.Is(200, 200, 0, 0, 7); });
}

void KochOpening(benchmark::State& state)
{
    Frames(state, Koch, InitialView(Koch), [](const Picture& p) { return p.Is(200, 200, 0, 0, 0) && p.Drawn() > 500; });
}

void KochDeepest(benchmark::State& state)
{
    // Centred where the first bump of each bump converges: triangles of many depths at once.
    double x = 0, y = 0, angle = 0, r = 1;
    for (int level = 0; level < 20; ++level) {
        x += r * 2 / 3 * std::cos(angle + M_PI / 3);
        y += r * 2 / 3 * std::sin(angle + M_PI / 3);
        angle -= M_PI / 3;
        r /= 3;
    }
    View view = InitialView(Koch);
    view.scale = std::pow(0.5, 16);
    view.centreX = x / 2;
    view.centreY = y / 2;
    if (KochDepth(view.scale) != 20) {
        state.SkipWithError("the view is not at depth 20");
        return;
    }
    Frames(state, Koch, view, [](const Picture& p) { return p.Drawn() > 400; });
}

BENCHMARK(MandelbrotOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NewtonOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KochOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KochDeepest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
