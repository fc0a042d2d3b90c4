// The set of resource bitmaps: one load per name, names compared exactly.
#include "windows/BitmapSet.h"

#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(BitmapSet, KeepsEachBitmapOnceByName)
{
    HeadlessBoxes boxes;
    BitmapSet set;
    RawBitmap* chan = set.Get("PW-Chan");
    ASSERT_NE(chan, nullptr);
    EXPECT_EQ(chan->GetWidth(), 100);
    chan->DetachBits()[0] = 17;  // what a caller changes stays with the kept bitmap
    EXPECT_EQ(set.Get("PW-Ctrl")->GetWidth(), 211);
    EXPECT_EQ(set.Get("PW-Chan"), chan);
    EXPECT_EQ(set.Get("PW-Chan")->DetachBits()[0], 17);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST(BitmapSet, NamesDifferingInCaseAreSeparateEntries)
{
    HeadlessBoxes boxes;
    BitmapSet set;
    RawBitmap* exact = set.Get("PW-DCC");
    RawBitmap* lower = set.Get("pw-dcc");  // the resource itself is found without regard to case
    EXPECT_NE(exact, lower);
    EXPECT_EQ(lower->GetWidth(), 126);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST(BitmapSet, AMissingBitmapIsReportedOnceAndStaysEmpty)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    BitmapSet set;
    RawBitmap* missing = set.Get("NoSuchPicture");
    EXPECT_EQ(set.Get("NoSuchPicture"), missing);
    EXPECT_EQ(missing->GetWidth(), 0);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

}  // namespace
