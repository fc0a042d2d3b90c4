// Fractal: its pictures at known points and its zoom arithmetic, and the plug-in itself loaded
// into a real frame: /mandel draws, the 21st window is refused, closing while drawing is safe.
#include "FractalDraw.h"
#include "dcc/DCCTestBed.h"
#include "dcc/GraphicsWindow.h"
#include "dcc/SCControl.h"
#include "dcc/SCPlugIn.h"

#include <cmath>
#include <vector>

namespace {

using namespace fractal;

struct Picture {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(400 * 1200, 0xFF);
    Canvas canvas{400, 400, 1200, bytes.data()};
    // Blue, green, red.
    std::vector<int> At(int x, int y) const
    {
        const unsigned char* p = bytes.data() + y * 1200 + 3 * x;
        return {p[0], p[1], p[2]};
    }
};

TEST(FractalDraw, ColoursAtKnownPoints)
{
    std::atomic<bool> never{false};
    Picture mandel, newton, koch;
    Draw(Mandelbrot, mandel.canvas, InitialView(Mandelbrot), never, nullptr);
    Draw(Newton, newton.canvas, InitialView(Newton), never, nullptr);
    Draw(Koch, koch.canvas, InitialView(Koch), never, nullptr);
    // Inside the set (-0.3, 0): 31 steps; the far corner (-1.9, -1.6) escapes at step 3.
    EXPECT_EQ(mandel.At(200, 200), (std::vector<int>{248, 7, 7}));
    EXPECT_EQ(mandel.At(0, 0), (std::vector<int>{24, 231, 231}));
    // The exact centre is z = 0: no root is nearer, root 1 (red) stands, after 31 steps.
    EXPECT_EQ(newton.At(200, 200), (std::vector<int>{0, 0, 7}));
    // Points near 1, i, -1 and -i reach their roots: red, green, blue, green and red.
    EXPECT_EQ(newton.At(300, 200)[2] > 0 && newton.At(300, 200)[0] == 0 && newton.At(300, 200)[1] == 0, true);
    EXPECT_GT(newton.At(200, 300)[1], 0);
    EXPECT_GT(newton.At(100, 200)[0], 0);
    EXPECT_GT(newton.At(200, 100)[1], 0);
    EXPECT_GT(newton.At(200, 100)[2], 0);
    // Koch on black: the centre is empty, the first edge of level 0 is blue 255, green 255.
    EXPECT_EQ(koch.At(200, 200), (std::vector<int>{0, 0, 0}));
    int drawn = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            drawn += koch.At(x, y) != std::vector<int>{0, 0, 0};
    EXPECT_GT(drawn, 500);
}

TEST(FractalDraw, ZoomArithmeticAndKochDepth)
{
    View view = InitialView(Mandelbrot);
    view = Zoomed(view, 200, 200, 400, 400, true);
    view = Zoomed(view, 200, 200, 400, 400, true);
    EXPECT_DOUBLE_EQ(view.scale, 0.8);
    EXPECT_DOUBLE_EQ(view.centreX, -0.3);
    EXPECT_DOUBLE_EQ(view.centreY, 0);
    view = Zoomed(InitialView(Newton), 300, 100, 400, 400, false);
    EXPECT_DOUBLE_EQ(view.centreX, 0.5);
    EXPECT_DOUBLE_EQ(view.centreY, -0.5);
    EXPECT_DOUBLE_EQ(view.scale, 4.0);
    const struct {
        double scale;
        int depth;
    } depths[] = {{2.0, 3}, {1.0, 4}, {std::ldexp(1.0, -16), 20}, {std::ldexp(1.0, -17), 20}};
    for (const auto& d : depths)
        EXPECT_EQ(KochDepth(d.scale), d.depth) << d.scale;
}

TEST(FractalDraw, AStopFlagEndsADrawingEarly)
{
    std::atomic<bool> stop{true};
    Picture picture;
    int refreshes = 0;
    Draw(Mandelbrot, picture.canvas, InitialView(Mandelbrot), stop, [&] { ++refreshes; });
    EXPECT_EQ(picture.At(200, 200), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(refreshes, 0);
}

class FractalPlugInTest : public DCCTestBed {
protected:
    void SetUp() override
    {
        DCCTestBed::SetUp();
        UseCommands();
        ASSERT_TRUE(g_scControl->Install(FRACTAL_PLUGIN));
    }
    static std::vector<CGraphicsWindow*> Windows()
    {
        std::vector<CGraphicsWindow*> found;
        for (int i = 0; i < g_switchBar->GetButtonCount(); ++i)
            if (auto* w = dynamic_cast<CGraphicsWindow*>(g_switchBar->GetButtonWindow(i)))
                found.push_back(w);
        return found;
    }
    static std::vector<int> Pixel(const CGraphicsWindow* window, int x, int y)
    {
        const RawBitmap& bitmap = window->GetBitmap();
        const BYTE* p = bitmap.GetBits() + y * bitmap.GetStride() + 3 * x;
        return {p[0], p[1], p[2]};
    }
};

TEST_F(FractalPlugInTest, MandelDrawsAndTheTwentyFirstWindowIsRefused)
{
    EXPECT_EQ(g_scControl->GetPlugIn(0)->GetName(), "Fractal plug-in");
    Run("/MANDEL");
    ASSERT_EQ(Windows().size(), 1u);
    CGraphicsWindow* window = Windows()[0];
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Mandelbrot - Fractal Plugin");
    // Its own pictures, from the plug-in's resources.
    EXPECT_NE(window->GetIcon(TRUE), nullptr);
    EXPECT_NE(window->GetIcon(FALSE), nullptr);
    EXPECT_NE(window->GetIcon(TRUE), window->GetIcon(FALSE));
    EXPECT_TRUE(PumpUntil([&] { return Pixel(window, 199, 200) == std::vector<int>{248, 7, 7}; }));
    for (int i = 0; i < 25; ++i)
        Run("/mandel");
    EXPECT_EQ(Windows().size(), 20u);
    // Closing while they draw: each thread stops before its pixels go.
    for (CGraphicsWindow* w : Windows())
        w->DestroyWindow();
    EXPECT_TRUE(Windows().empty());
}

TEST_F(FractalPlugInTest, ZoomingAndRemovalWhileDrawingAreSafe)
{
    Run("/koch");
    Run("/newton");
    ASSERT_EQ(Windows().size(), 2u);
    for (CGraphicsWindow* w : Windows()) {
        for (int i = 0; i < 5; ++i) {
            ::SendMessage(w->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
            ::SendMessage(w->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(120, 80));
        }
    }
    // The plug-in goes while its threads draw: its windows close first.
    g_scControl->Remove(0);
    EXPECT_TRUE(Windows().empty());
}

}  // namespace
