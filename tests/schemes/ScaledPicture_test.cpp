// Scheme pictures drawn at another size than their own: the scaled copy is
// kept while the picture is placed at the same size, made again for another
// size or another picture, and bounded for each scheme.
#include "schemes/SchemeImage.h"

#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemePictures.h"
#include "support/Pump.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);

// Stretched across the pane, `height` rows high.
CSchemeImage* AddBanner(CScheme& scheme, const AlphaImage& picture, int height = 1)
{
    CSchemeImage* banner = AddImage(scheme, "banner", picture, At(0, 0), CSchemePlacement(0, 256, 0, height, 0, 0));
    scheme.GetDrawOrder().Add("banner");
    return banner;
}

TEST(ScaledPicture, IsKeptWhileItsPlacedSizeStays)
{
    CScheme scheme;
    const CSchemeImage* banner = AddBanner(scheme, Picture(2, 1, {kRed, kBlue}));
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 0, 3, 2), RGB(100, 0, 100));
    const AlphaImage* kept = banner->GetScaledCopy();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetWidth(), 3);
    // Marked, so that a picture scaled again would show.
    BYTE* mark = const_cast<AlphaImage*>(kept)->GetBits() + 4;
    mark[1] = 0, mark[2] = 255, mark[3] = 0;
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 0, 3, 2), RGB(0, 255, 0));
    // A taller pane: the banner keeps its size.
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 0, 3, 5), RGB(0, 255, 0));
    EXPECT_EQ(banner->GetScaledCopy(), kept);
}

TEST(ScaledPicture, IsMadeAgainForAnotherSizeOrPicture)
{
    CScheme scheme;
    CSchemeImage* banner = AddBanner(scheme, Picture(2, 1, {kRed, kBlue}));
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 0, 3, 2), RGB(100, 0, 100));
    // Four wide: each source pixel covers two.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAfterDraw(scheme, x, 0, 4, 2), x < 2 ? kRed : kBlue) << x;
    banner->SetImage(Picture(2, 1, {RGB(0, 60, 0), RGB(0, 0, 60)}));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAfterDraw(scheme, x, 0, 4, 2), x < 2 ? RGB(0, 60, 0) : RGB(0, 0, 60)) << x;
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 0, 3, 2), RGB(0, 30, 30));
}

TEST(ScaledPicture, BeyondTheSchemesBudgetIsDrawnButNotKept)
{
    // Two pictures much larger than a small pane, each within its limits,
    // together beyond what the scheme may keep for it.
    CScheme scheme;
    const int side = 200;
    ASSERT_LE(side * side, CSchemeImage::ScaledCopyBudget(8, 6));
    ASSERT_GT(2 * side * side, CSchemeImage::ScaledCopyBudget(8, 6));
    scheme.SetBackgroundColour(RGB(0, 0, 0));
    const CSchemeImage* under = AddImage(scheme, "under", Picture(1, 1, {RGB(90, 0, 0)}), At(0, 0), At(side, side));
    const CSchemeImage* over = AddImage(scheme, "over", Picture(1, 1, {RGB(0, 90, 0)}), At(0, 0), At(side, side));
    scheme.GetDrawOrder().Add("under");
    scheme.GetDrawOrder().Add("over");
    // Opaque is 255 of 256: each picture is 89 over black.
    EXPECT_EQ(PixelAfterDraw(scheme, 7, 5), RGB(0, 89, 0));
    EXPECT_NE(under->GetScaledCopy(), nullptr);
    EXPECT_EQ(over->GetScaledCopy(), nullptr);
    EXPECT_EQ(PixelAfterDraw(scheme, 7, 5), RGB(0, 89, 0));
}

// A text pane in a 400 x 300 popup whose scheme has a banner 20 pixels high
// stretched across it: red on the left half, blue on the right.
class PaneBannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_schemeManager = new CSchemeManager;
        m_banner = AddBanner(*g_schemeManager->GetScheme(0), Picture(2, 1, {RGB(255, 0, 0), RGB(0, 0, 255)}), 20);
        PumpPending();
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
        ASSERT_TRUE(m_pane.Create(RECT{0, 0, 400, 300}, &m_top, 1));
        PumpPending();
    }
    void TearDown() override
    {
        m_pane.DestroyWindow();
        m_top.DestroyWindow();
        PumpPending();
        delete g_schemeManager;
        g_schemeManager = nullptr;
    }
    // The banner's colour at x as the pane shows it: r, b, or ? for neither.
    char ColourAt(int x)
    {
        const COLORREF c = HeadlessDisplay::Active()->Snapshot(m_top.m_hWnd).GetPixel(x, 10);
        return c == RGB(255, 0, 0) ? 'r' : c == RGB(0, 0, 255) ? 'b' : '?';
    }
    int ClientWidth()
    {
        RECT client;
        m_pane.GetClientRect(&client);
        return client.right;
    }

    CWnd m_top;
    COutputWnd m_pane{1};
    CSchemeImage* m_banner = nullptr;
};

TEST_F(PaneBannerTest, TheStretchedPictureFollowsThePanesWidth)
{
    const int width = ClientWidth();
    const int x = width * 3 / 8;  // left of the middle, and right of it once the pane is narrower
    EXPECT_EQ(ColourAt(x), 'r');
    EXPECT_EQ(ColourAt(width - 1), 'b');
    const AlphaImage* kept = m_banner->GetScaledCopy();
    ASSERT_NE(kept, nullptr);

    // Shorter: the banner keeps its size and its scaled copy.
    m_pane.MoveWindow(0, 0, 400, 200);
    PumpPending();
    EXPECT_EQ(m_banner->GetScaledCopy(), kept);
    EXPECT_EQ(ColourAt(x), 'r');

    m_pane.MoveWindow(0, 0, width * 5 / 8, 200);
    PumpPending();
    EXPECT_EQ(ColourAt(x), 'b');
    EXPECT_EQ(ColourAt(2), 'r');
}

}  // namespace
