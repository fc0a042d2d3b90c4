// The global palette from its resource.
#include "windows/GlobalPalette.h"

#include "gfx/DC.h"
#include "gfx/Palette.h"
#include "gfx/Surface.h"
#include "support/HeadlessBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks colours and flags of chosen entries in the palette the resource gives, and that selecting
// the palette leaves drawn colours alone. An Entry pairs an index with the colour expected there.
struct Entry {
    int index;
    BYTE red, green, blue;
};

class GlobalPaletteEntries : public ::testing::TestWithParam<Entry> {};

// Entry i holds the 3-3-2 code 255 - i: red 84 x (c & 3), green 36 x ((c >> 2) & 7), blue 36 x (c >> 5).
TEST_P(GlobalPaletteEntries, FollowTheColourCube)
{
    HeadlessBoxes boxes;
    std::unique_ptr<CPalette> palette(CreateGlobalPalette());
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetEntryCount(), 256);
    PALETTEENTRY e{};
    ASSERT_EQ(palette->GetPaletteEntries(UINT(GetParam().index), 1, &e), 1u);
    EXPECT_EQ(e.peRed, GetParam().red);
    EXPECT_EQ(e.peGreen, GetParam().green);
    EXPECT_EQ(e.peBlue, GetParam().blue);
    EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
}

// Entry 100 holds code 155: 155 & 3 = 3 gives red 252, (155 >> 2) & 7 = 6 gives green 216, and 155
// >> 5 = 4 gives blue 144.
INSTANTIATE_TEST_SUITE_P(Cases, GlobalPaletteEntries,
                         ::testing::Values(Entry{0, 252, 252, 252}, Entry{255, 0, 0, 0}, Entry{254, 84, 0, 0},
                                           Entry{251, 0, 36, 0}, Entry{223, 0, 0, 36}, Entry{100, 252, 216, 144}));

TEST(GlobalPalette, SelectingItChangesNoColours)
{
    HeadlessBoxes boxes;
    g_globalPalette = CreateGlobalPalette();
    Surface screen(2, 1);
    CDC dc;
    dc.AttachSurface(&screen);
    SelectAppPalette(&dc);
    dc.SetPixel(0, 0, RGB(1, 2, 3));
    EXPECT_EQ(screen.GetPixel(0, 0), RGB(1, 2, 3));
    delete g_globalPalette;
    // Cleared after the delete, so that the call below and later tests do not meet a freed
    // palette.
    g_globalPalette = nullptr;
    SelectAppPalette(&dc);  // nothing to select: no effect
}

}  // namespace
