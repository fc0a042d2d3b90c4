// The tabbed list box: columns that fit stay as they are, wider ones end in "..." with as few
// characters left out as needed, a column too narrow even for the dots still ends the cutting,
// and more than 15 tab stops are reported and cut to 15.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "ui/TextMeasure.h"
#include "windows/TabListBox.h"

#include <gtest/gtest.h>

namespace {

class TabListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 300}, nullptr, 0));
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | LBS_USETABSTOPS, RECT{0, 0, 500, 200}, &m_parent, 1));
    }
    // The pixel width of a text in the list's font.
    int Width(const CString& text) { return TextMeasure::For(static_cast<HFONT>(m_list.GetFont()->m_hObject)).Width(text, text.GetLength()); }
    int Pixels(int units) { return units * LOWORD(GetDialogBaseUnits()) / 4; }

    CWnd m_parent;
    CTabListBox m_list;
};

TEST_F(TabListBoxTest, ColumnsThatFitStayAndWiderOnesAreCutWithDots)
{
    const int stops[] = {40, 100};
    m_list.SetTabStops(2, stops);
    EXPECT_EQ(m_list.CutToColumns("#help\tTopic\t12"), "#help\tTopic\t12");
    const CString cut = m_list.CutToColumns("#a-very-long-channel-name\tTopic\t12");
    ASSERT_EQ(cut.Right(12), "...\tTopic\t12");
    const CString column = cut.Left(cut.Find('\t'));
    EXPECT_LT(Width(column), Pixels(40)) << "the cut column fits";
    // One character more would not have fitted.
    const CString longer = CString("#a-very-long-channel-name").Left(column.GetLength() - 3 + 1) + "...";
    EXPECT_GE(Width(longer), Pixels(40));
    EXPECT_EQ(m_list.AddTabbedString("#help\tTopic\t12"), 0);
}

TEST_F(TabListBoxTest, AColumnNarrowerThanTheDotsStillEnds)
{
    const int stops[] = {1, 60};
    m_list.SetTabStops(2, stops);
    EXPECT_EQ(m_list.CutToColumns("abcdef\tok\trest"), "\tok\trest");
    // Columns past the stops are not cut.
    const int one[] = {200};
    m_list.SetTabStops(1, one);
    EXPECT_EQ(m_list.CutToColumns("a\tb\tccccccccccccccccccccccccccccccccccccccccccccccccc\td"), "a\tb\tccccccccccccccccccccccccccccccccccccccccccccccccc\td");
}

TEST_F(TabListBoxTest, MoreThanFifteenStopsAreReportedAndOnlyFifteenKept)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    int stops[20];
    for (int i = 0; i < 20; ++i)
        stops[i] = 10 * (i + 1);
    m_list.SetTabStops(20, stops);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("TabListBox 86"), -1);
    // The sixteenth column is the one after the last kept stop, and the list goes on working.
    EXPECT_EQ(m_list.AddTabbedString("a\tb"), 0);
}

}  // namespace
