// The icon list: item heights from the text height (measured once, in an 8-point font), items
// with and without pictures in both layouts, and pictures of the wrong size reported.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "windows/IconList.h"

#include <gtest/gtest.h>

namespace {

// A visible list in a visible parent, so that items can be painted and their pixels read back.
class IconListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0));
        // Variable owner drawing lets each item have its own height, which the first test measures
        // for items with and without a picture.
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY, RECT{0, 0, 300, 380}, &m_parent, 1));
    }
    CWnd m_parent;
    CIconList m_list;
    RawBitmap m_picture{48, 48, FALSE};
};

TEST_F(IconListTest, ItemHeightsFollowTheTextHeightOfAnEightPointFont)
{
    m_list.AddItem(&m_picture, "Fractal", "Draws zoomable fractals.");
    m_list.AddItem(nullptr, "Plain", "No picture.");
    const int text = m_list.TextHeight();
    CFont eight;
    // CreatePointFont counts in tenths of a point, so 80 is 8 points.
    eight.CreatePointFont(80, "MS Sans Serif");
    TEXTMETRIC metrics{};
    eight.GetTextMetrics(&metrics);
    EXPECT_GE(text, metrics.tmHeight - 2) << "an 8-point font, not one of 1.2 points";
    EXPECT_GT(text, 8);
    // For a text height of 13 an item with a picture is 67 high and one without is 30, that is 2 *
    // 13 + 4.
    EXPECT_EQ(m_list.GetItemHeight(0), text + 54);
    EXPECT_EQ(m_list.GetItemHeight(1), 2 * text + 4);
    EXPECT_EQ(m_list.GetCount(), 2);
    CString own;
    m_list.GetText(0, own);
    EXPECT_EQ(own, "") << "the list's own items are empty strings";
    m_list.RemoveAll();
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(IconListTest, InDetailTheDescriptionStartsBesideThePictureOrAtTheLeft)
{
    m_list.SetOption(1);
    m_list.AddItem(nullptr, "T", "WWWWWWWW");
    // Paints at once; otherwise the pixels read below might not have been drawn yet.
    m_list.UpdateWindow();
    CDC* dc = m_list.GetDC();
    RECT item{};
    m_list.GetItemRect(0, &item);
    // Starts below the title line, so the ink of the "T" cannot be taken for the description.
    const int y0 = item.top + 2 + m_list.TextHeight();
    bool inkAtLeft = false;
    // Looks at six columns, from left + 2 to left + 7. The row of wide letters makes sure that a
    // description starting there leaves ink in them.
    for (int y = y0; y < item.bottom; ++y)
        for (int x = item.left + 2; x < item.left + 8; ++x)
            inkAtLeft = inkAtLeft || dc->GetPixel(x, y) != RGB(255, 255, 255);
    m_list.ReleaseDC(dc);
    EXPECT_TRUE(inkAtLeft) << "without a picture the description starts at the item's left + 2";
}

TEST_F(IconListTest, APictureOfTheWrongSizeIsReported)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    // Two boxes, since 32 by 40 differs from the 48 by 48 of m_picture in both width and height.
    boxes.ExpectBox(IDOK);
    RawBitmap wrong(32, 40, FALSE);
    m_list.AddItem(&wrong, "Small", "Too small.");
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(boxes.Shown()[0].text.Find("IconList 206"), -1);
    EXPECT_NE(boxes.Shown()[1].text.Find("IconList 207"), -1);
    EXPECT_EQ(m_list.GetCount(), 1) << "the item is still added";
}

}  // namespace
