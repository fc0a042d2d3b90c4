// Painting with the global palette: a window's paint context made by CPaletteDC resolves
// palette-index colours through the global palette and draws palettised pictures.
#include "windows/PaletteDC.h"

#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "windows/GlobalPalette.h"
#include "windows/RawBitmap.h"

#include <gtest/gtest.h>

namespace {

// The colours are read back inside the paint handler, while the paint context still exists, and
// kept in fields so that the test can check them after the pump has returned.
class PalettePaintWnd : public CWnd {
public:
    COLORREF firstEntry = 0, lastEntry = 0, bitmapCorner = 0;
    int paints = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaletteDC dc(this);
        dc.SetPixel(0, 0, PALETTEINDEX(0));
        dc.SetPixel(1, 0, PALETTEINDEX(255));
        firstEntry = dc.GetPixel(0, 0);
        lastEntry = dc.GetPixel(1, 0);
        RawBitmap help;
        help.LoadResource("PW-Help");
        help.Draw(&dc, 10, 10);
        bitmapCorner = dc.GetPixel(10, 10);
        // Raised last: whoever waits for a count above 0 then finds the three colours already
        // filled in.
        ++paints;
        return 0;
    }
};

TEST(PaletteDC, PaintsThroughTheGlobalPalette)
{
    HeadlessBoxes boxes;
    PumpPending();
    // The palette has to be in place before the visible window gets its first WM_PAINT, because
    // the handler resolves palette indices 0 and 255 through it.
    g_globalPalette = CreateGlobalPalette();
    PalettePaintWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
    ASSERT_TRUE(PumpUntil([&] { return w.paints > 0; }));
    EXPECT_EQ(w.firstEntry, RGB(252, 252, 252));
    EXPECT_EQ(w.lastEntry, RGB(0, 0, 0));
    EXPECT_EQ(w.bitmapCorner, RGB(255, 255, 255));  // the help button's highlight edge
    w.DestroyWindow();
    // Deleted after the window that paints with it is gone, and set to null so that later tests in
    // this process do not find a dangling pointer.
    delete g_globalPalette;
    g_globalPalette = nullptr;
}

}  // namespace
