/*
 * The tests treat vec as an array that owns its elements and may have null slots, called holes.
 * Item counts its live objects, so after each operation a test can tell whether elements were
 * copied, deleted or leaked, and the fixture expects zero at the end. Bad indexes and reads of
 * holes are reported in a message box, so a test queues an answer before each such call and then
 * checks the boxes shown.
 */
#include "core/vec.h"

#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Counts live elements, so that leaks and double deletes show.
struct Item {
    static int live;
    std::string name;
    Item() { ++live; }
    Item(const char* n) : name(n) { ++live; }
    Item(const Item& o) : name(o.name) { ++live; }
    // Assignment creates no object, so the count must stay as it is. Constructors add one, copies
    // included, and temporaries are counted until their statement ends.
    Item& operator=(const Item&) = default;
    ~Item() { --live; }
};
int Item::live = 0;

// The report is compared as a fixed start and a fixed end; the code between them is left
// unchecked.
const char* const VecText =
    "An unexpected error has occured in the program and it will probably crash when you OK this dialog box.\n\n"
    "If you report this bug, please give this number/code precisely: ";
const char* const VecTextEnd =
    ". Also explain what you were doing at the time, and what happens after you click OK on this box (write down "
    "the code first, though).";

class VecTest : public ::testing::Test {
protected:
    void SetUp() override { Item::live = 0; }
    // The test body's arrays are already destroyed here, so a count above zero is a leak and one
    // below zero a double delete.
    void TearDown() override { EXPECT_EQ(Item::live, 0); }

    // Every box is the array's bug report, shown with the exclamation icon.
    void ExpectBugBoxes(size_t count)
    {
        auto shown = m_boxes.Shown();
        ASSERT_EQ(shown.size(), count);
        for (const HeadlessBox& box : shown) {
            std::string text = box.text.c_str();
            // With start position 0, rfind can match at the front alone, which makes this a
            // starts-with check.
            EXPECT_EQ(text.rfind(VecText, 0), 0u) << text;
            // The length is tested first because the subtraction is unsigned and would wrap around
            // for a shorter text.
            EXPECT_TRUE(text.size() > strlen(VecTextEnd) &&
                        text.compare(text.size() - strlen(VecTextEnd), std::string::npos, VecTextEnd) == 0)
                << text;
            EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        }
    }

    HeadlessBoxes m_boxes;
};

TEST_F(VecTest, SetPastTheEndLeavesNullSlots)
{
    vec<Item> v;
    // Setting index 5 of an empty array makes the count 6 with holes at 0 to 4. The temporary is
    // gone after this statement, so one live Item remains.
    v.Set(5, Item("x"));
    EXPECT_EQ(v.GetCount(), 6);
    EXPECT_GE(v.GetCapacity(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(v.IsNull(i)) << i;
    EXPECT_EQ(v.GetAt(5).name, "x");
    EXPECT_EQ(Item::live, 1);

    m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(v.GetAt(2).name, "");  // a hole: reported, a default element comes back
    ExpectBugBoxes(1);
}

TEST_F(VecTest, SetOnAnElementReplacesAndDeletesIt)
{
    vec<Item> v;
    v.Add("a");
    v.Add("b");
    v.Set(0, Item("c"));
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v.GetAt(0).name, "c");
    EXPECT_EQ(v.GetAt(1).name, "b");
    EXPECT_EQ(Item::live, 2);
}

TEST_F(VecTest, AddGrowsAndKeepsOrder)
{
    vec<Item> v;
    for (int i = 0; i < 100; ++i)
        v.Add(std::to_string(i).c_str());
    ASSERT_EQ(v.GetCount(), 100);
    EXPECT_GE(v.GetCapacity(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(v.GetAt(i).name, std::to_string(i));
    EXPECT_EQ(Item::live, 100);
}

TEST_F(VecTest, RemoveMovesTheRestDown)
{
    vec<Item> v;
    v.Add("a");
    v.Add("b");
    v.Add("c");
    const int capacity = v.GetCapacity();
    v.Remove(0);
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v.GetCapacity(), capacity);
    EXPECT_EQ(v.GetAt(0).name, "b");
    EXPECT_EQ(v.GetAt(1).name, "c");
    // Index 2 now lies past the count but within the capacity, and its slot must be null, not a
    // second pointer to "c".
    EXPECT_TRUE(v.IsNull(2));
    EXPECT_EQ(Item::live, 2);
    v.Add("d");  // the freed slot is reused
    EXPECT_EQ(v.GetAt(2).name, "d");
}

TEST_F(VecTest, BadReadsAreReportedAndReadNothingOutside)
{
    vec<Item> v;
    v.Add("a");
    for (int i = 0; i < 3; ++i)
        m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(v.GetAt(-1).name, "");
    EXPECT_EQ(v.GetAt(1).name, "");
    // The three indexes are just before the start, equal to the count, and far outside.
    EXPECT_EQ(v.GetAt(1000000).name, "");
    ExpectBugBoxes(3);
    EXPECT_EQ(v.GetAt(0).name, "a");
}

TEST_F(VecTest, FallbackElementIsFreshEachTime)
{
    vec<Item> v;
    m_boxes.ExpectBox(IDOK);
    m_boxes.ExpectBox(IDOK);
    // GetAt returns a writable reference even for a bad index, so what is written to one fallback
    // must not turn up in the next.
    v.GetAt(0).name = "scribbled";
    EXPECT_EQ(v.GetAt(0).name, "");
}

TEST_F(VecTest, BadRemovalsAreReportedAndChangeNothing)
{
    vec<Item> v;
    v.Set(1, Item("b"));
    for (int i = 0; i < 3; ++i)
        m_boxes.ExpectBox(IDOK);
    v.Remove(-1);
    // Index 2 equals the count, because setting slot 1 made the array two long and left slot 0 a
    // hole.
    v.Remove(2);
    v.Remove(0);  // a hole
    ExpectBugBoxes(3);
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v.GetAt(1).name, "b");
}

TEST_F(VecTest, AssignMakesDeepCopiesAndKeepsHoles)
{
    vec<Item> a;
    a.Add("x");
    a.Set(2, Item("z"));
    vec<Item> b;
    b.Add("old");
    b.Assign(a);
    // Two elements in each array make 4; a shared element would give fewer, a kept "old" one more.
    EXPECT_EQ(Item::live, 4);  // "old" deleted, two copies made
    EXPECT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b.GetAt(0).name, "x");
    EXPECT_TRUE(b.IsNull(1));
    EXPECT_EQ(b.GetAt(2).name, "z");
    a.GetAt(0).name = "changed";
    EXPECT_EQ(b.GetAt(0).name, "x");

    vec<Item> empty;
    b.Assign(empty);
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(Item::live, 2);
}

TEST_F(VecTest, AssignToItselfKeepsTheElements)
{
    vec<Item> v;
    v.Add("a");
    v.Set(2, Item("c"));
    // Deleting the target's elements before copying would destroy the source here, as both are the
    // same array.
    v.Assign(v);
    EXPECT_EQ(v.GetCount(), 3);
    EXPECT_EQ(v.GetAt(0).name, "a");
    EXPECT_EQ(v.GetAt(2).name, "c");
    EXPECT_EQ(Item::live, 2);
}

// A moved array owns the elements alone: none is copied, none deleted twice, and the source
// is empty and usable again.
TEST_F(VecTest, MovingHandsTheElementsOverAndLeavesTheSourceEmpty)
{
    vec<Item> a;
    a.Add("x");
    a.Set(2, Item("z"));
    // The address is kept because an equal name would not tell a moved element from a copy.
    const Item* first = &a.GetAt(0);
    vec<Item> b(std::move(a));
    EXPECT_EQ(Item::live, 2);
    EXPECT_EQ(a.GetCount(), 0);
    ASSERT_EQ(b.GetCount(), 3);
    EXPECT_EQ(&b.GetAt(0), first);
    EXPECT_TRUE(b.IsNull(1));

    vec<Item> c;
    c.Add("old");
    c = std::move(b);
    EXPECT_EQ(Item::live, 2);  // "old" deleted
    EXPECT_EQ(c.GetAt(2).name, "z");
    EXPECT_EQ(b.GetCount(), 0);
    b.Add("again");
    EXPECT_EQ(b.GetAt(0).name, "again");
    // Two elements in c and the new one in b.
    EXPECT_EQ(Item::live, 3);
}

TEST_F(VecTest, DestructionDeletesEveryElement)
{
    {
        vec<Item> v;
        v.Add("a");
        v.Set(4, Item("e"));
        // "e" moves from slot 4 to 3 with holes below it, so the destructor has to cope with null
        // slots.
        v.Remove(0);
        EXPECT_EQ(Item::live, 1);
    }
    EXPECT_EQ(Item::live, 0);
}

}  // namespace
