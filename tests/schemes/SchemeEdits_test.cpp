/*
 * Checks the editing operations on a scheme: adding and deleting drawables, adding sounds,
 * replacing pictures, and the limits on item count, name length and file size. Items live in one
 * list and the draw order names some of them, so an item index and a draw order position are
 * different numbers; AddDrawable returns a position, SetPicture takes an index. References between
 * items go by name, which is why unique names matter and why several tests save the scheme and
 * load it again. The fixture freezes the clock and supplies a temporary directory.
 */
#include "schemes/SchemeEdits.h"

#include "base/Clock.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeFileReader.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "support/HeadlessBoxes.h"
#include "support/TempDir.h"
#include "support/WaveImage.h"
#include "windows/AlphaImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One channel of 8 bits at 8000 a second, so the frame count is also the number of sample bytes.
std::string WaveImage(std::size_t frames)
{
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, frames);
    return std::string(wave.begin(), wave.end());
}

// Shared by the tests below. The clock is frozen before a test body runs and released after it, so
// that later tests see real time again.
class SchemeEditing : public ::testing::Test {
protected:
    // Every edit happens within one tick and one second: names must still differ.
    SchemeEditing() { ClockForTests::Freeze(5000); }
    ~SchemeEditing() override { ClockForTests::Release(); }

    // Goes through the real writer and reader, so names are looked up afresh on loading. The file
    // name is the same each time, and a second call replaces the first file.
    CScheme Reloaded(const CScheme& scheme)
    {
        scheme.Save((m_dir / "s.KestrinScheme").c_str());
        return CScheme((m_dir / "s.KestrinScheme").c_str());
    }

    TempDir m_dir;
    HeadlessBoxes m_boxes;  // none may open, ReportBug's included
};

// A hot spot comes as itself, three images and a URL action, all named from one base with N, O, D
// and A added. Only the hot spot goes into the draw order.
TEST_F(SchemeEditing, AHotspotTakesFiveItemsAndOneDrawOrderEntry)
{
    CScheme scheme;
    ASSERT_EQ(SchemeEdits::AddDrawable(scheme, SchemeEdits::Hotspot), 0);
    EXPECT_EQ(scheme.GetItemCount(), 5);
    EXPECT_EQ(scheme.GetDrawOrder().GetCount(), 1);
    auto* hotspot = dynamic_cast<CSchemeHotspot*>(scheme.GetDrawOrder().GetItem(0));
    ASSERT_NE(hotspot, nullptr);
    const CString base = hotspot->GetName();
    EXPECT_EQ(hotspot->GetImage(0)->GetName(), base + "N");
    EXPECT_EQ(hotspot->GetImage(1)->GetName(), base + "O");
    EXPECT_EQ(hotspot->GetImage(2)->GetName(), base + "D");
    ASSERT_NE(dynamic_cast<CSchemeURL*>(hotspot->GetAction()), nullptr);
    EXPECT_EQ(hotspot->GetAction()->GetName(), base + "A");

    // A sound the hot spot uses stays when the hot spot goes.
    TempDir dir;
    dir.Write("ping.wav", WaveImage(100));
    ASSERT_TRUE(SchemeEdits::AddSound(scheme, (dir / "ping.wav").c_str(), nullptr));
    hotspot->SetSound(0, "ping.wav");
    SchemeEdits::DeleteDrawOrderEntry(scheme, 0);
    // Six items before, one after: the hot spot takes its images and action with it, the sound
    // stays.
    EXPECT_EQ(scheme.GetItemCount(), 1);
    EXPECT_NE(scheme.GetItemOf<CSchemeSound>(0), nullptr);
    EXPECT_EQ(scheme.GetDrawOrder().GetCount(), 0);
}

// With the clock frozen the time alone cannot tell names apart. Three rounds of three kinds give
// nine draw order entries but 3 * (1 + 1 + 5) = 21 items, and it is the items' names that must all
// differ.
TEST_F(SchemeEditing, NamesMadeInOneTickAreUniqueAndReloadToTheirOwnItems)
{
    CScheme scheme;
    for (int i = 0; i < 3; ++i) {
        for (auto kind : {SchemeEdits::Image, SchemeEdits::Fadebox, SchemeEdits::Hotspot})
            ASSERT_NE(SchemeEdits::AddDrawable(scheme, kind), -1);
    }
    std::set<CString> names;
    for (int i = 0; i < scheme.GetItemCount(); ++i)
        names.insert(scheme.GetItem(i)->GetName());
    EXPECT_EQ(int(names.size()), scheme.GetItemCount());

    // Each hot spot's pictures differ, so a reference resolved to another's shows.
    for (int position = 0; position < scheme.GetDrawOrder().GetCount(); ++position) {
        // The picture's width records the position: a hot spot at position 2 gets one 3 pixels
        // wide. FindItem turns the image's name into the item index that SetPicture expects.
        if (auto* hotspot = dynamic_cast<CSchemeHotspot*>(scheme.GetDrawOrder().GetItem(position)))
            SchemeEdits::SetPicture(scheme, scheme.FindItem(hotspot->GetImage(0)->GetName()),
                                    AlphaImage(position + 1, 1), nullptr);
    }
    const CScheme again = Reloaded(scheme);
    ASSERT_EQ(again.GetDrawOrder().GetCount(), 9);
    for (int position = 0; position < 9; ++position) {
        EXPECT_EQ(again.GetDrawOrder().GetItem(position)->GetName(), scheme.GetDrawOrder().GetItem(position)->GetName());
        if (auto* hotspot = dynamic_cast<CSchemeHotspot*>(again.GetDrawOrder().GetItem(position))) {
            EXPECT_EQ(hotspot->GetImage(0)->GetWidth(), position + 1);
            EXPECT_EQ(hotspot->GetAction()->GetName(), hotspot->GetName() + "A");
        }
    }
}

// The base name itself is free here; only base + "A" is taken. A check of the base alone would
// hand out the same name again, and the new hot spot's action would clash with the existing item.
TEST_F(SchemeEditing, ANameIsBumpedPastEveryPartOfAHotspot)
{
    CScheme scheme;
    // An item holding the name a hot spot's action would take.
    const CString taken = SchemeEdits::NewItemName(scheme, "f", true);
    scheme.AddItem(new CSchemeURL(taken + "A", &scheme));
    const CString next = SchemeEdits::NewItemName(scheme, "f", true);
    EXPECT_NE(next, taken);
    EXPECT_EQ(scheme.FindItem(next + "A"), -1);
    // The base may have at most 31 characters, so that it still fits the 32 of a name with its
    // one-letter suffix.
    EXPECT_LE(next.GetLength() + 1, 32);
}

// The limit is 128 items. A hot spot needs five, so 123 leaves just enough room and 124 does not;
// an image or fade box needs one, so 127 is the last count that takes it.
TEST_F(SchemeEditing, TheItemLimitLeavesRoomForAWholeHotspotOrNothing)
{
    struct Case {
        int itemsBefore;
        SchemeEdits::Kind kind;
        bool room;
    };
    const Case cases[] = {
        {123, SchemeEdits::Hotspot, true},  {124, SchemeEdits::Hotspot, false},
        {127, SchemeEdits::Image, true},    {128, SchemeEdits::Image, false},
        {127, SchemeEdits::Fadebox, true},  {128, SchemeEdits::Fadebox, false},
    };
    for (const Case& c : cases) {
        CScheme scheme;
        for (int i = 0; i < c.itemsBefore; ++i)
            scheme.AddItem(new CSchemeURL(CString("u") + std::to_string(i).c_str(), &scheme));
        EXPECT_EQ(SchemeEdits::HasRoomFor(scheme, c.kind), c.room) << c.itemsBefore << " " << c.kind;
        const int position = SchemeEdits::AddDrawable(scheme, c.kind);
        EXPECT_EQ(position != -1, c.room);
        // When there is no room the count is unchanged: a hot spot is not added in part.
        EXPECT_EQ(scheme.GetItemCount(), c.itemsBefore + (c.room ? SchemeEdits::ItemsFor(c.kind) : 0));
        EXPECT_LE(scheme.GetItemCount(), 128);
    }
}

// Deleting removes an image only if nothing else needs it: "own" goes, "shared" stays for the
// second hot spot, and "drawn" stays because the draw order lists it. Removing either of those
// would leave a name that no longer resolves.
TEST_F(SchemeEditing, DeletingAHotspotSparesWhatOthersUse)
{
    // As a loaded scheme may have it: no action, and images shared with
    // another hot spot and with the draw order.
    CScheme scheme;
    for (const char* name : {"shared", "own", "drawn"})
        scheme.AddItem(new CSchemeImage(name, &scheme));
    auto* first = new CSchemeHotspot("first", &scheme);
    auto* second = new CSchemeHotspot("second", &scheme);
    scheme.AddItem(first);
    scheme.AddItem(second);
    first->SetImage(0, "shared");
    first->SetImage(1, "own");
    first->SetImage(2, "drawn");
    second->SetImage(0, "shared");
    scheme.AddItem(new CSchemeURL("secondA", &scheme));
    second->SetAction("secondA");
    for (const char* name : {"drawn", "first", "second"})
        scheme.GetDrawOrder().Add(name);

    // Position 1 in the draw order is "first"; its index in the item list is 3.
    SchemeEdits::DeleteDrawOrderEntry(scheme, 1);
    EXPECT_EQ(scheme.FindItem("first"), -1);
    EXPECT_EQ(scheme.FindItem("own"), -1);
    EXPECT_NE(scheme.FindItem("shared"), -1);
    EXPECT_NE(scheme.FindItem("drawn"), -1);
    ASSERT_EQ(scheme.GetDrawOrder().GetCount(), 2);
    EXPECT_EQ(scheme.GetDrawOrder().GetItem(0)->GetName(), "drawn");
    auto* left = dynamic_cast<CSchemeHotspot*>(scheme.GetDrawOrder().GetItem(1));
    ASSERT_NE(left, nullptr);
    // Looked up after the deletion, so this also shows that the second hot spot's references
    // survive the items shifting in the list.
    EXPECT_EQ(left->GetImage(0)->GetName(), "shared");
    EXPECT_EQ(left->GetAction()->GetName(), "secondA");
    // And the scheme still saves and loads whole.
    EXPECT_EQ(Reloaded(scheme).GetItemCount(), scheme.GetItemCount());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// A sound is named after its file, cut to 32 characters. Unlike drawables, sounds may share a
// name.
TEST_F(SchemeEditing, SoundNamesFitTheNameFieldAndAFileAddedTwiceGivesTwoItems)
{
    const std::string longName = std::string(40, 'x') + ".wav";
    m_dir.Write(longName, WaveImage(50));
    CScheme scheme;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(SchemeEdits::AddSound(scheme, (m_dir / longName).c_str(), nullptr));
    ASSERT_EQ(scheme.GetItemCount(), 2);
    EXPECT_EQ(scheme.GetItem(0)->GetName(), CString(longName.substr(0, 32).c_str()));
    EXPECT_EQ(scheme.GetItem(1)->GetName(), scheme.GetItem(0)->GetName());
    // No box: the writer meets no name too long for its field.
    const CScheme again = Reloaded(scheme);
    EXPECT_EQ(again.GetItemCount(), 2);

    CString problem;
    EXPECT_FALSE(SchemeEdits::AddSound(scheme, (m_dir / "missing.wav").c_str(), &problem));
    // A file that cannot be found gives the bare message, with no colon and reason after it,
    // unlike a file with bad content.
    EXPECT_EQ(problem, "Error loading scheme .wav file");
    EXPECT_EQ(scheme.GetItemCount(), 2);
}

// Content is checked when the sound is added, so a bad file is refused with a reason and leaves
// the item list as it was.
TEST_F(SchemeEditing, AFileThatIsNoPlayableSoundIsRefused)
{
    const std::string wave = WaveImage(100);
    struct Case {
        const char* what;
        std::string file;
    };
    // The last case keeps the first half of a valid file, so a check of its opening bytes alone
    // would let it through.
    const Case cases[] = {
        {"text", "not a wave"},
        {"empty", ""},
        {"cut off", wave.substr(0, wave.size() / 2)},
    };
    CScheme scheme;
    for (const Case& c : cases) {
        m_dir.Write("bad.wav", c.file);
        CString problem;
        EXPECT_FALSE(SchemeEdits::AddSound(scheme, (m_dir / "bad.wav").c_str(), &problem)) << c.what;
        EXPECT_EQ(problem.Find("Error loading scheme .wav file: "), 0) << c.what << ": " << problem.c_str();
        // The prefix checked above is exactly 32 characters long, so a greater length means that
        // something follows it.
        EXPECT_GT(problem.GetLength(), 32) << c.what << ": the reason is given";
        EXPECT_EQ(scheme.GetItemCount(), 0) << c.what;
    }
    // The same directory and call with sound content succeed, so the refusals above are due to the
    // content.
    m_dir.Write("good.wav", wave);
    EXPECT_TRUE(SchemeEdits::AddSound(scheme, (m_dir / "good.wav").c_str(), nullptr));
}

// BodySize is an estimate made without writing. It may be up to 8192 bytes too high but not too
// low, since a size cap relying on a low figure would let through a scheme that is too large.
TEST_F(SchemeEditing, TheBodySizeCountedCoversWhatIsWritten)
{
    CScheme scheme;
    SchemeEdits::AddDrawable(scheme, SchemeEdits::Hotspot);
    SchemeEdits::AddDrawable(scheme, SchemeEdits::Fadebox);
    const int image = SchemeEdits::AddDrawable(scheme, SchemeEdits::Image);
    // GetIndex turns the draw order position into an item index; the hot spot's five items make
    // the two differ.
    SchemeEdits::SetPicture(scheme, scheme.GetDrawOrder().GetIndex(image), AlphaImage(300, 200), nullptr);
    m_dir.Write("ping.wav", WaveImage(5000));
    SchemeEdits::AddSound(scheme, (m_dir / "ping.wav").c_str(), nullptr);
    scheme.Save((m_dir / "s.KestrinScheme").c_str());
    const std::string file = m_dir.Read("s.KestrinScheme");
    ASSERT_GT(file.size(), 24u);
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 20;
    // Four bytes at offset 20, lowest first. The top byte is widened before the shift, as shifting
    // a value of 128 or more by 24 would not fit an int.
    const std::uint64_t written = p[0] | p[1] << 8 | p[2] << 16 | std::uint64_t(p[3]) << 24;
    EXPECT_GE(SchemeEdits::BodySize(scheme), written);
    EXPECT_LE(SchemeEdits::BodySize(scheme), written + 8192);
}

// Three pictures of 64 MB fit, 192 MB in all; a fourth would make 256 MB and is refused.
TEST_F(SchemeEditing, APictureThatWouldPassTheSizeCapIsRefused)
{
    CScheme scheme;
    // An image is a single item, so item indexes 0 to 3 are these four.
    for (int i = 0; i < 4; ++i)
        SchemeEdits::AddDrawable(scheme, SchemeEdits::Image);
    const AlphaImage big(4096, 4096);  // 64 MB
    CString problem;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SchemeEdits::SetPicture(scheme, i, big, &problem)) << i;
    EXPECT_FALSE(SchemeEdits::SetPicture(scheme, 3, big, &problem));
    EXPECT_EQ(problem, SchemeEdits::kTooLarge);
    // The refused item still has the picture it was created with, one pixel wide.
    EXPECT_EQ(scheme.GetItemOf<CSchemeImage>(3)->GetWidth(), 1);
    // A picture no larger than the one it replaces always fits.
    EXPECT_TRUE(SchemeEdits::SetPicture(scheme, 0, AlphaImage(4096, 4095), nullptr));
    EXPECT_TRUE(SchemeEdits::FitsSizeCap(scheme, 1 << 20));
    // The room left depends on what the scheme already holds: one more megabyte fits, a quarter of
    // the largest body does not.
    EXPECT_FALSE(SchemeEdits::FitsSizeCap(scheme, SchemeFileReader::MaxBody / 4));
}

}  // namespace
