// Drawing objects: selection returns the previous object, objects live while selected, handles
// are checked, stock objects are shared.
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiObject, PreviousObjectComesBackAndRestoresAfterItsSelectorIsGone)
{
    Surface image(10, 10, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&image);
    // Receives the pen the context starts with, so that it can be selected again after the red
    // one.
    CPen* original;
    {
        // The wrapper dies at the end of this block while its pen is still selected, so the
        // context has to keep the pen alive.
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        original = dc.SelectObject(&red);
        ASSERT_NE(original, nullptr);
    }
    dc.MoveTo(0, 0);
    // LineTo leaves out the end point, so x runs from 0 to 9 and ten pixels are drawn.
    dc.LineTo(10, 0);  // the red pen is still selected, and still there
    EXPECT_EQ(CountPixels(image, RGB(255, 0, 0)), 10);

    // The pointer cannot be the destroyed local pen; it has to lead to an object that is still
    // readable, which GetLogPen proves.
    CPen* red = dc.SelectObject(original);
    ASSERT_NE(red, nullptr);
    LOGPEN pen;
    ASSERT_EQ(red->GetLogPen(&pen), int(sizeof pen));
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    // A second row keeps the red line intact, so ten black pixels show that the original pen is
    // back.
    dc.MoveTo(0, 1);
    dc.LineTo(10, 1);
    EXPECT_EQ(CountPixels(image, RGB(0, 0, 0)), 10);
}

TEST(GdiObject, HandlesOfDeletedObjectsAreRecognised)
{
    HGDIOBJ handle;
    {
        CBrush brush(RGB(1, 2, 3));
        // Kept beyond the life of the brush so that a stale handle can be tried below.
        handle = brush.GetSafeHandle();
        LOGBRUSH lb;
        ASSERT_EQ(GetObject(handle, sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
        EXPECT_EQ(GetObject(handle, 2, &lb), 0);  // buffer too small
    }
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(handle, sizeof lb, &lb), 0);
    EXPECT_EQ(GetObject(nullptr, sizeof lb, &lb), 0);
    int notAnObject = 0;
    // An address that never was a drawing object has to be refused like a deleted one.
    EXPECT_EQ(GetObject(&notAnObject, sizeof lb, &lb), 0);
}

TEST(GdiObject, SelectingByHandleChecksTheHandle)
{
    Surface image(10, 10, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&image);
    CBrush red(RGB(255, 0, 0));
    const HGDIOBJ previous = SelectObject(dc.GetSafeHdc(), red.GetSafeHandle());
    // A new context starts with the stock white brush, so that is what the first selection
    // returns.
    EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
    dc.Rectangle(0, 0, 4, 4);
    // Position (1, 1) lies inside the one-pixel outline, so it shows the brush and not the pen.
    EXPECT_EQ(image.GetPixel(1, 1), RGB(255, 0, 0));

    HGDIOBJ stale;
    {
        CBrush gone(RGB(0, 255, 0));
        stale = gone.GetSafeHandle();
    }
    // The refused selection must change nothing; the next line confirms that red is still
    // selected.
    EXPECT_EQ(dc.SelectObject(stale), nullptr);
    EXPECT_EQ(dc.SelectObject(previous), red.GetSafeHandle());

    CFont shared;
    ASSERT_TRUE(shared.Attach(GetStockObject(DEFAULT_GUI_FONT)));
    // Detach hands the handle back and leaves the wrapper empty without deleting the font.
    EXPECT_EQ(shared.Detach(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(shared.GetSafeHandle(), nullptr);
    EXPECT_FALSE(shared.Attach(stale));
}

TEST(GdiObject, StockObjectsAreSharedAndNeverDeleted)
{
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
    CBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(stock.GetSafeHandle(), GetStockObject(LTGRAY_BRUSH));
    // Deleting through a wrapper only empties the wrapper, so the second call has nothing to
    // delete and fails, while the shared brush still answers GetObject below.
    EXPECT_TRUE(stock.DeleteObject());
    EXPECT_FALSE(stock.DeleteObject());
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

TEST(GdiObject, BrushHandlesFillAndSystemColoursHaveBrushes)
{
    Surface image(4, 4, RGB(0, 0, 0));
    CDC dc;
    dc.AttachSurface(&image);
    const CRect all(0, 0, 4, 4);
    dc.FillRect(&all, GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(CountPixels(image, GetSysColor(COLOR_WINDOW)), 16);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);

    // Selecting the null brush returns the previous brush, which is selected again at once. That
    // returns the null brush, a real object and not a null pointer.
    CBrush* previous = dc.SelectObject(static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH)));
    ASSERT_NE(previous, nullptr);
    // Filling with the null brush paints nothing, so all 16 pixels keep the window colour.
    dc.FillRect(&all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(CountPixels(image, GetSysColor(COLOR_WINDOW)), 16);
}

TEST(GdiObject, RegionObjectsCombineAndHitTest)
{
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgnIndirect(CRect(5, 5, 15, 15));
    // CombineRgn writes into an existing region, so the target is first created empty.
    c.CreateRectRgn(0, 0, 0, 0);
    // Taking the overlap from (5, 5) to (10, 10) out of the first square leaves an L shape, which
    // one rectangle cannot describe.
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(c.PtInRegion(2, 7));
    // (7, 7) lies in both squares and was removed, while (2, 7) lies only in the first.
    EXPECT_FALSE(c.PtInRegion(7, 7));
    EXPECT_TRUE(c.RectInRegion(CRect(0, 0, 6, 6)));
    CRect box;
    EXPECT_EQ(c.GetRgnBox(&box), COMPLEXREGION);
    // The L still touches all four sides of the first square, so its box is the full square.
    EXPECT_EQ(box, CRect(0, 0, 10, 10));
    EXPECT_EQ(c.CombineRgn(&a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(c.CombineRgn(&a, &b, 42), ERROR);
    CRgn none;
    EXPECT_FALSE(none.PtInRegion(0, 0));
    // The target must have been created too, even when both sources are valid.
    EXPECT_EQ(none.CombineRgn(&a, &b, RGN_AND), ERROR);
    EXPECT_EQ(c.CopyRgn(&a), SIMPLEREGION);
    EXPECT_TRUE(c.EqualRgn(&a));
}

} // namespace
