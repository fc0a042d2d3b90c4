// The font choices of the preference pages, filled into real combo boxes.
#include "core/FontLists.h"

#include "Framework.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FontListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a combo
        // box that was not created.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(m_combo.Create(WS_CHILD | CBS_DROPDOWN, RECT{0, 0, 200, 150}, &m_parent, 1));
        // This entry must be gone after a fill, which shows that the lists are replaced and not
        // added to.
        m_combo.AddString("left over");
    }
    // Reads the entries in list order, so comparing the result checks order and duplicates too.
    std::vector<CString> Items()
    {
        std::vector<CString> out;
        for (int i = 0; i < m_combo.GetCount(); ++i) {
            CString text;
            m_combo.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    CWnd m_parent;
    CComboBox m_combo;
};

TEST_F(FontListsTest, NamesReplaceTheListAndFindTheStoredFaces)
{
    FillFontNames(m_combo);
    const std::vector<CString> names = Items();
    EXPECT_EQ(m_combo.FindStringExact(-1, "left over"), CB_ERR);
    for (const char* stored : {"Fixedsys", "MS Sans Serif", "Arial", "Courier New", "Times New Roman", "DejaVu Sans"})
        EXPECT_NE(m_combo.FindStringExact(-1, stored), CB_ERR) << stored;
    // A second fill must give the same list again, with no name doubled.
    FillFontNames(m_combo);
    EXPECT_EQ(Items(), names);
}

TEST_F(FontListsTest, SizesFollowTheFace)
{
    struct Case {
        const char* face;
        std::vector<CString> sizes;
    };
    const std::vector<CString> scalable{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
    // Raster heights round to the point size they were made for, so choosing one finds it again.
    const Case cases[] = {
        {"Courier New", scalable},
        {"DejaVu Sans", scalable},
        {"MS Sans Serif", {"8", "10", "12", "14", "18", "24"}},
        {"Fixedsys", {"9"}},
        {"No Such Face Anywhere", {}},
        {"", {}},
    };
    // The cases share one combo box. The unknown and the empty face come after filled ones, so
    // their empty lists also prove that the earlier sizes were cleared.
    for (const Case& c : cases) {
        FillFontSizes(c.face, m_combo);
        EXPECT_EQ(Items(), c.sizes) << c.face;
    }
}

} // namespace
