// List and combo boxes: sorting without regard to case in an order that never depends on when
// an item came, prefix and exact search, tab stops in dialog units, owner-drawn items of fixed
// and variable height, and items kept when the program's own class takes the control over.
#include "Framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    std::vector<CString> Items(CListBox& list)
    {
        std::vector<CString> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            out.push_back(text);
        }
        return out;
    }
    CWnd m_parent;
};

TEST_F(ListBoxTest, ASortedListOrdersWithoutRegardToCaseWhateverOrderItemsCameIn)
{
    // Code page 1252: \xE9 and \xC9 are small and capital e with acute.
    std::vector<const char*> items{"bob", "Alice", "alice", "ALICE", "Zed", "zed", "[away]", "\xE9" "mile", "\xC9" "a", "#kestrin"};
    std::vector<CString> first;
    std::mt19937 shuffle(7);
    for (int round = 0; round < 8; ++round) {
        CListBox list;
        ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_SORT | LBS_NOTIFY, RECT{0, 0, 200, 200}, &m_parent, 1));
        std::shuffle(items.begin(), items.end(), shuffle);
        for (const char* item : items)
            list.AddString(item);
        if (round == 0)
            first = Items(list);
        else
            EXPECT_EQ(Items(list), first) << "round " << round;
    }
    // Case is ignored first (capital and small accented letters too); texts that differ only
    // in case fall back to byte order.
    const std::vector<CString> expected{"#kestrin", "[away]", "ALICE", "Alice", "alice", "bob", "Zed", "zed", "\xC9" "a", "\xE9" "mile"};
    EXPECT_EQ(first, expected);
    // An unsorted list keeps the order items came in; InsertString never sorts.
    CListBox plain;
    ASSERT_TRUE(plain.Create(WS_VISIBLE, RECT{0, 0, 200, 200}, &m_parent, 2));
    plain.AddString("b");
    plain.AddString("A");
    plain.InsertString(0, "c");
    EXPECT_EQ(Items(plain), (std::vector<CString>{"c", "b", "A"}));
}

TEST_F(ListBoxTest, SearchFindsPrefixesWithoutRegardToCaseFromTheItemAfterTheStart)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{0, 0, 200, 200}, &m_parent, 1));
    for (const char* item : {"#help", "#kestrin", "#Kestrin-dev", "#linux", "#KESTRIN"})
        list.AddString(item);
    struct Case {
        int start;
        const char* text;
        int prefix;
        int exact;
    };
    const Case cases[] = {
        {-1, "#kes", 1, -1}, {1, "#kes", 2, -1}, {2, "#KES", 4, -1}, {4, "#kes", 1, -1},  // wraps round
        {-1, "#kestrin", 1, 1}, {1, "#kestrin", 2, 4}, {-1, "#nothing", -1, -1}, {-1, "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.start));
        EXPECT_EQ(list.FindString(c.start, c.text), c.prefix);
        EXPECT_EQ(list.FindStringExact(c.start, c.text), c.exact);
    }
    EXPECT_EQ(list.SelectString(-1, "#LIN"), 3);
    EXPECT_EQ(list.GetCurSel(), 3);
}

// A sorted list finds an exact text from the top by halving its items (a nick list of
// thousands asks for every join and part): the same first match as reading them in order, also
// for texts that differ only in case or length, and once InsertString has put an item out of
// order.
TEST_F(ListBoxTest, ExactSearchInASortedListFindsWhatReadingInOrderFinds)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_SORT | LBS_HASSTRINGS, RECT{0, 0, 200, 200}, &m_parent, 1));
    std::vector<std::string> items{"ab", "AB", "abc", "Ab1", "ab-", "b", "B ", "zz", "\xC9t\xE9", "a"};
    for (int i = 0; i < 300; ++i)
        items.push_back("n" + std::to_string(i * 37 % 1000));
    std::mt19937 shuffle(11);
    std::shuffle(items.begin(), items.end(), shuffle);
    for (const std::string& item : items)
        list.AddString(item.c_str());
    const std::vector<CString> shown = Items(list);
    auto firstMatch = [&](const std::string& text) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].CompareNoCase(text.c_str()) == 0)
                return int(i);
        return -1;
    };
    std::vector<std::string> asked{"", "A", "aB", "abc ", "ab", "b", "b ", "ZZ", "\xE9T\xC9", "n", "n999", "N370", "zzz", "Ab1"};
    for (int i = 0; i < 1000; i += 13)
        asked.push_back("N" + std::to_string(i));
    for (const std::string& text : asked)
        EXPECT_EQ(list.FindStringExact(-1, text.c_str()), firstMatch(text)) << text;

    // Out of order: every item is still found.
    list.InsertString(0, "zzz");
    EXPECT_EQ(list.FindStringExact(-1, "ZZZ"), 0);
    EXPECT_EQ(list.FindStringExact(-1, "b"), firstMatch("b") + 1);
}

TEST_F(ListBoxTest, DeletingItemsKeepsTheSelectionOnTheSameItem)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{0, 0, 200, 200}, &m_parent, 1));
    for (const char* item : {"a", "b", "c", "d"})
        list.AddString(item);
    list.SetCurSel(2);
    list.SetItemData(2, 77);
    EXPECT_EQ(list.DeleteString(0), 3);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.GetItemData(1), 77u);
    list.DeleteString(1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.DeleteString(9), LB_ERR);
    CString text;
    EXPECT_EQ(list.GetTextLen(9), LB_ERR);
}

// Items drawn and measured by the list's own class.
class DrawnList : public CListBox {
public:
    std::vector<UINT> drawn;
    std::map<UINT, UINT> heights;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = heights.count(item->itemID) ? heights[item->itemID] : 20; }
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->itemID); }
};

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheListsClass)
{
    DrawnList list;
    list.heights = {{0, 30}, {1, 12}};
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, RECT{0, 0, 200, 100}, &m_parent, 1));
    list.AddString("tall");
    list.AddString("short");
    list.AddString("default");
    EXPECT_EQ(list.GetItemHeight(0), 30);
    EXPECT_EQ(list.GetItemHeight(1), 12);
    EXPECT_EQ(list.GetItemHeight(2), 20);
    RECT r{};
    list.GetItemRect(2, &r);
    EXPECT_EQ(r.top, 42);
    list.UpdateWindow();
    EXPECT_EQ(list.drawn, (std::vector<UINT>{0, 1, 2}));
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, 35), outside), 1u);
    EXPECT_FALSE(outside);
}

// Items of one height are counted at once; the same items measured one by one scroll to the
// same last top and page by the same count, whether they fill the list or not.
TEST_F(ListBoxTest, ItemsOfOneHeightScrollAndPageAsItemsMeasuredOneByOne)
{
    for (int count : {0, 1, 4, 5, 6, 30}) {
        for (int height : {5, 95, 100, 110}) {
            DrawnList fixed, measured;
            const RECT r{0, 0, 200, height};
            ASSERT_TRUE(fixed.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, r, &m_parent, 1));
            ASSERT_TRUE(measured.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, r, &m_parent, 2));
            for (int i = 0; i < count; ++i) {
                fixed.AddString(CString("item ") + std::to_string(100 + i).c_str());
                measured.AddString(CString("item ") + std::to_string(100 + i).c_str());
            }
            const std::string where = std::to_string(count) + " items in " + std::to_string(height) + " pixels";
            fixed.SetTopIndex(std::max(0, count - 1));
            measured.SetTopIndex(std::max(0, count - 1));
            EXPECT_EQ(fixed.GetTopIndex(), measured.GetTopIndex()) << where;
            for (CListBox* list : {static_cast<CListBox*>(&fixed), static_cast<CListBox*>(&measured)}) {
                list->SetTopIndex(0);
                list->SetCurSel(0);
                list->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
            }
            EXPECT_EQ(fixed.GetCurSel(), measured.GetCurSel()) << where;
            fixed.DestroyWindow();
            measured.DestroyWindow();
        }
    }
}

TEST_F(ListBoxTest, TabStopsAreInDialogUnits)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_USETABSTOPS, RECT{0, 0, 300, 100}, &m_parent, 1));
    const int stops[] = {100, 215};
    EXPECT_TRUE(list.SetTabStops(2, stops));
    // The text of each column is drawn from its stop; a stop of 100 units is 25 average
    // characters in.
    const int baseX = LOWORD(GetDialogBaseUnits());
    list.AddString("#kestrin\tTalk\t12");
    list.UpdateWindow();
    CDC* dc = list.GetDC();
    const int x = 2 + 100 * baseX / 4;
    bool inkInColumn = false;
    for (int dx = 0; dx < 6 && !inkInColumn; ++dx)
        for (int y = 0; y < 16; ++y)
            inkInColumn = inkInColumn || dc->GetPixel(x + dx, y) == RGB(0, 0, 0);
    bool inkJustBefore = false;
    for (int dx = 1; dx < 4; ++dx)
        for (int y = 0; y < 16; ++y)
            inkJustBefore = inkJustBefore || dc->GetPixel(x - dx, y) == RGB(0, 0, 0);
    list.ReleaseDC(dc);
    EXPECT_TRUE(inkInColumn) << "the second column starts at its stop";
    EXPECT_FALSE(inkJustBefore);
}

TEST_F(ListBoxTest, TheProgramsClassTakesOverAListAndItsItemsStay)
{
    CListBox* made = new CListBox;
    made->m_autoDelete = true;
    ASSERT_TRUE(made->Create(WS_VISIBLE | LBS_SORT, RECT{0, 0, 200, 100}, &m_parent, 5));
    made->AddString("one");
    const HWND hwnd = made->m_hWnd;
    class OwnList : public CListBox {};
    OwnList own;
    ASSERT_TRUE(own.SubclassWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), &own);
    EXPECT_EQ(own.GetCount(), 1);
    own.AddString("another");
    EXPECT_EQ(own.GetCount(), 2);
    EXPECT_FALSE(own.SubclassWindow(hwnd)) << "an object holds one window";
    own.DestroyWindow();
}

TEST_F(ListBoxTest, AnOwnerDrawnComboAsksItsClassForItsItemsAndField)
{
    class DrawnCombo : public CComboBox {
    public:
        std::vector<UINT> measured;
        std::vector<std::pair<UINT, UINT>> drawn;  // item, state
        void MeasureItem(LPMEASUREITEMSTRUCT item) override
        {
            measured.push_back(item->itemID);
            item->itemHeight = 18;
        }
        void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.emplace_back(item->itemID, item->itemState); }
    } combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, RECT{0, 0, 150, 120}, &m_parent, 1));
    EXPECT_EQ(combo.measured, (std::vector<UINT>{UINT(-1), 0}));
    combo.AddString("red");
    combo.SetCurSel(0);
    combo.UpdateWindow();
    ASSERT_FALSE(combo.drawn.empty());
    EXPECT_EQ(combo.drawn.back().first, 0u);
    EXPECT_TRUE(combo.drawn.back().second & ODS_COMBOBOXEDIT);
    EXPECT_EQ(combo.GetItemHeight(0), 18);
}

}  // namespace
