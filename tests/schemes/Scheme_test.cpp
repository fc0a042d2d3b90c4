/*
 * Checks the scheme model without any window: placement arithmetic, defaults, saving and loading,
 * copying, item limits, deletion and usage matching. Fill builds one scheme with seven items in a
 * fixed order, and the round-trip and copy tests find them again by index. The SchemeFiles tests
 * write entries to a temporary file and load it, and Refusal turns the CString thrown by the
 * loader into text to compare. References are set by name and read back as pointers, so the tests
 * compare them with the items of the same scheme. The matching test also depends on the global
 * server name, which it clears when done.
 */
#include "schemes/Scheme.h"

#include "core/GlobalState.h"
#include "schemes/SchemeCommand.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeFont.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "schemes/SchemeTestFiles.h"
#include "support/HeadlessBoxes.h"
#include "support/TempDir.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

using namespace schemetest;

namespace {

// Each co-ordinate is a fixed offset plus a share of the width and a share of the height, both in
// 256ths. For x in the second case that is 10 + (301 * 128 >> 8) = 10 + 150 = 160, the half pixel
// being dropped. In the fourth, two products of -1 each shift to -1 and give -2, where shifting
// their sum would give -1.
TEST(SchemePlacement, FollowsTheWindowSizeInTwoHundredFiftySixths)
{
    const struct {
        CSchemePlacement p;
        int width, height, x, y;
    } cases[] = {
        {{-8, 256, 0, 0, 0, 0}, 400, 300, 392, 0},
        {{10, 128, 0, 0, 0, 0}, 301, 300, 160, 0},
        {{0, 0, 128, 5, 128, 128}, 301, 101, 50, 5 + 150 + 50},
        // Each product is shifted on its own, rounding toward minus infinity.
        {{0, -1, -1, 0, 0, 0}, 1, 1, -2, 0},
        // Far outside the int range: held at its end rather than wrapped.
        {{0x7fffffff, 0x7fffffff, 0, 0, 0, 0}, 0x7fffffff, 0, 0x7fffffff, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.p.GetX(c.width, c.height), c.x);
        EXPECT_EQ(c.p.GetY(c.width, c.height), c.y);
    }
}

// A scheme made without a file must be usable at once, so these values are what a window gets when
// nothing else was set.
TEST(Scheme, TheDefaultSchemeHasNoItemsAndServesEveryWindow)
{
    CScheme scheme;
    EXPECT_EQ(scheme.GetItemCount(), 0);
    EXPECT_EQ(scheme.GetDrawOrder().GetCount(), 0);
    EXPECT_EQ(scheme.GetBackgroundColour(), 0xFFFFFFu);
    EXPECT_EQ(scheme.GetColourMap().GetColour(4), RGB(252, 0, 0));
    EXPECT_EQ(scheme.GetColourMap().GetColour(15), RGB(210, 210, 210));
    EXPECT_EQ(scheme.GetTextFont().GetFace(), "Arial");
    EXPECT_EQ(scheme.GetTextFont().GetSize(), 15);
    // The right margin follows the window: at a width of 400 it lies 8 pixels in, at 392.
    EXPECT_EQ(scheme.GetMargins().GetBottomRight().GetX(400, 300), 392);
    EXPECT_EQ(scheme.GetMargins().GetExtraValue2(), 32);
    EXPECT_EQ(scheme.GetUsage().GetMode(), CSchemeUsage::AllChannels);
    // Lists read back with a space after each name, so the single pattern * comes out as "* ".
    EXPECT_EQ(scheme.GetUsage().GetServerText(), "* ");
}

// A scheme with one item of every kind, all referring to each other.
void Fill(CScheme& scheme)
{
    // 3 x 2 pixels of four bytes are 24 bytes. Values of i * 10 stay below 256 and all differ, so
    // a shifted or swapped byte shows up in the comparison.
    AlphaImage picture(3, 2);
    for (int i = 0; i < 24; ++i)
        picture.GetBits()[i] = BYTE(i * 10);
    // The order of the AddItem calls fixes the indexes the tests rely on: picture 0, fade box 1,
    // sound 2, URL 3, command 4, font 5, hot spot 6.
    auto* image = new CSchemeImage("Picture", &scheme);
    image->SetImage(picture);
    scheme.AddItem(image);
    auto* fade = new CSchemeFadebox("Fade", &scheme);
    fade->SetColour(RGB(1, 2, 3));
    fade->SetOpacity(200);
    scheme.AddItem(fade);
    const std::string wave = "RIFF....WAVEdata";
    scheme.AddItem(new CSchemeSound(reinterpret_cast<const BYTE*>(wave.data()), DWORD(wave.size()), "Ping", &scheme));
    auto* url = new CSchemeURL("Home", &scheme);
    url->SetAddress("http://kestrin.example/");
    scheme.AddItem(url);
    auto* command = new CSchemeCommand("Hello", &scheme);
    command->SetCommand("/me waves");
    scheme.AddItem(command);
    auto* font = new CSchemeFont("Title", &scheme);
    font->Set("Courier New", 20, TRUE, 2);
    scheme.AddItem(font);
    auto* hotspot = new CSchemeHotspot("Button", &scheme);
    scheme.AddItem(hotspot);
    // By now the scheme holds every item named here. Only picture 1 and sound 0 are set, so a test
    // can also see that an unset slot stays null.
    hotspot->SetImage(1, "Picture");
    hotspot->SetSound(0, "Ping");
    hotspot->SetAction("Home");
    // The draw order differs on purpose from the item order (items 1, 0, 6), so that a mix-up of
    // the two lists is noticed.
    scheme.GetDrawOrder().Add("Fade");
    scheme.GetDrawOrder().Add("Picture");
    scheme.GetDrawOrder().Add("Button");
    scheme.GetColourMap().SetColour(3, RGB(9, 8, 7));
    scheme.GetMargins().SetExtraValues(4, 40);
    scheme.GetUsage().SetMode(CSchemeUsage::Channels, "#a #b*");
    scheme.GetUsage().SetServerText("*.example.net irc.*");
    scheme.GetTextFont().Set("Times New Roman", 13, TRUE, 0);
    scheme.SetBackgroundColour(RGB(10, 20, 30));
}

// Gives each test its own empty folder, so that files of one test cannot be read by another.
class SchemeFiles : public ::testing::Test {
protected:
    std::string Path(const char* name = "s.KestrinScheme") const { return m_dir / name; }
    // The reason a file is refused, or "" when it loads.
    std::string Refusal(const std::vector<Entry>& entries)
    {
        // Each call overwrites the same file, so one test can try several sets of entries in turn.
        WriteSchemeFile(Path(), entries);
        // The constructor reports a file it will not load by throwing its reason as a CString. An
        // exception of another type would pass through here and fail the test.
        try {
            CScheme scheme(Path().c_str());
        } catch (const CString& reason) {
            return reason.c_str();
        }
        return "";
    }

    TempDir m_dir;
    HeadlessBoxes m_boxes;  // none may open
};

// Saving, loading and saving again must give the same bytes. That alone would miss something the
// first save had already left out, so the fields are compared with the original as well.
TEST_F(SchemeFiles, ASavedSchemeReadsBackTheSame)
{
    CScheme original;
    Fill(original);
    original.Save(Path("a.KestrinScheme").c_str());
    CScheme loaded(Path("a.KestrinScheme").c_str());
    loaded.Save(Path("b.KestrinScheme").c_str());
    EXPECT_EQ(m_dir.Read("a.KestrinScheme"), m_dir.Read("b.KestrinScheme"));

    ASSERT_EQ(loaded.GetItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(loaded.GetItem(i)->GetName(), original.GetItem(i)->GetName());
    const auto* image = dynamic_cast<CSchemeImage*>(loaded.GetItem(0));
    ASSERT_NE(image, nullptr);
    // The length is given because the first pixel byte is 0: compared as C strings, both would end
    // there and look equal.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->GetImage().GetBits()), 24),
              std::string(reinterpret_cast<const char*>(dynamic_cast<CSchemeImage*>(original.GetItem(0))->GetImage().GetBits()), 24));
    const auto* hotspot = dynamic_cast<CSchemeHotspot*>(loaded.GetItem(6));
    ASSERT_NE(hotspot, nullptr);
    // References must lead to the loaded scheme's own items, so the pointers are compared and not
    // just the names.
    EXPECT_EQ(hotspot->GetImage(1), loaded.GetItem(0));
    EXPECT_EQ(hotspot->GetImage(0), nullptr);
    EXPECT_EQ(hotspot->GetSound(0), loaded.GetItem(2));
    EXPECT_EQ(hotspot->GetAction(), loaded.GetItem(3));
    EXPECT_EQ(loaded.GetDrawOrder().GetCount(), 3);
    EXPECT_EQ(loaded.GetDrawOrder().GetItem(2), hotspot);
    EXPECT_TRUE(loaded.GetColourMap() == original.GetColourMap());
    EXPECT_TRUE(loaded.GetMargins() == original.GetMargins());
    EXPECT_TRUE(loaded.GetUsage() == original.GetUsage());
    EXPECT_EQ(loaded.GetTextFont().GetFace(), "Times New Roman");
    EXPECT_EQ(loaded.GetTextFont().GetSize(), 13);
    EXPECT_EQ(loaded.GetBackgroundColour(), RGB(10, 20, 30));
}

// If a copied hot spot or draw order still pointed at the original's items, it would dangle once
// the original is gone.
TEST_F(SchemeFiles, ACopyKeepsItsReferencesInsideItself)
{
    CScheme original;
    Fill(original);
    CScheme copy(original);
    const auto* hotspot = dynamic_cast<CSchemeHotspot*>(copy.GetItem(6));
    ASSERT_NE(hotspot, nullptr);
    EXPECT_EQ(hotspot->GetScheme(), &copy);
    EXPECT_EQ(hotspot->GetImage(1), copy.GetItem(0));
    EXPECT_EQ(copy.GetDrawOrder().GetItem(0), copy.GetItem(1));
}

// The limit is 128 items. The 129th is a hot spot, so the count must hold across kinds and not
// just within one.
TEST_F(SchemeFiles, HundredTwentyEightItemsLoadAndOneMoreIsRefused)
{
    std::vector<Entry> entries;
    // The explicit length 9 takes in the NUL after the eight characters of the address; URL data
    // without it counts as corrupt.
    for (int i = 0; i < 128; ++i)
        entries.push_back({"u" + std::to_string(i), "URL", std::string("http://x\0", 9)});
    EXPECT_EQ(Refusal(entries), "");
    entries.push_back({"hot", "HOTSPOT", Hotspot("u1", "", "", "", "")});
    EXPECT_EQ(Refusal(entries), "Too many items in scheme file");
}

TEST_F(SchemeFiles, ALaterVersionIsRefusedAndUnknownEntriesSkipped)
{
    // The image entry is far too short and would make the file corrupt. Getting the version
    // message instead shows that the version decides first.
    EXPECT_EQ(Refusal({{"MinVersion", "NUMBER", Int(2)}, {"x", "IMAGE", "short"}}),
              "Scheme file requires a later version of the system.");
    // Both a type and a name can be unknown. The one-byte colour map would be corrupt if it were
    // read, but under the name Other it is passed over.
    EXPECT_EQ(Refusal({{"MinVersion", "NUMBER", Int(1)}, {"x", "SPARKLE", "abc"}, {"Other", "COLOURMAP", "x"}}), "");
}

// An entry that is missing leaves its default in place, while the one that is present still takes
// effect.
TEST_F(SchemeFiles, AFileWithoutTextFontGetsTheDefaultOne)
{
    WriteSchemeFile(Path(), {{"Background", "COLOUR", Int(0x123456)}});
    CScheme scheme(Path().c_str());
    EXPECT_EQ(scheme.GetTextFont().GetFace(), "Arial");
    EXPECT_EQ(scheme.GetBackgroundColour(), 0x123456u);
}

TEST_F(SchemeFiles, ReferencesResolveOnlyToItemsOfTheKindNeeded)
{
    // The hot spot stands first in the file and names entries that come after it, so loading must
    // not depend on the file's order. It ends up as item 3, behind the fade box at 0 and the image
    // at 1.
    WriteSchemeFile(Path(), {
        {"Button", "HOTSPOT", Hotspot("Fade", "Pic", "Home", "Home", "Pic")},
        {"Fade", "FADEBOX", Corners() + Int(32) + Int(0)},
        {"Pic", "IMAGE", Image(1, 1)},
        {"Home", "URL", std::string("http://a.example\0", 17)},
        {"DrawOrder", "DRAWORDER", Int(4) + Name("Home") + Name("Fade") + Name("Nobody") + Name("Button")},
    });
    CScheme scheme(Path().c_str());
    ASSERT_EQ(scheme.GetItemCount(), 4);
    const auto* hotspot = dynamic_cast<CSchemeHotspot*>(scheme.GetItem(3));
    ASSERT_NE(hotspot, nullptr);
    EXPECT_EQ(hotspot->GetImage(0), nullptr);            // a fade box is no image
    EXPECT_EQ(hotspot->GetImage(1), scheme.GetItem(1));  // the image
    EXPECT_EQ(hotspot->GetImage(2), nullptr);            // a URL is no image
    EXPECT_EQ(hotspot->GetSound(0), nullptr);            // nor a sound
    EXPECT_EQ(hotspot->GetAction(), nullptr);            // an image is no action
    // Dropped names close up: of Home, Fade, Nobody and Button, the fade box moves to place 0 and
    // the hot spot to place 1.
    ASSERT_EQ(scheme.GetDrawOrder().GetCount(), 2);      // the URL and the unknown name are dropped
    EXPECT_EQ(scheme.GetDrawOrder().GetItem(0), scheme.GetItem(0));
    EXPECT_EQ(scheme.GetDrawOrder().GetItem(1), hotspot);
}

// One damaged entry, with too few bytes or with a number that cannot be right, and the words that
// name it in a failure message.
struct ShortEntry {
    const char* what;
    Entry entry;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from SchemeFiles.
class ShortEntries : public SchemeFiles, public ::testing::WithParamInterface<ShortEntry> {};

TEST_P(ShortEntries, MakeTheFileCorrupt)
{
    // A whole Background entry follows the damaged one: a single bad entry is enough to refuse a
    // file that also has good ones.
    EXPECT_EQ(Refusal({GetParam().entry, {"Background", "COLOUR", Int(0)}}), "Scheme file corrupt") << GetParam().what;
}

// Many cases stop one byte short of the full size, where a wrong comparison would show. An image
// header is 4 + 4 + 48 = 56 bytes, and a 2 x 2 image needs 16 more but gets 15. A hot spot is 48 +
// 7 * 32 = 272 bytes and gets 271; a font is 32 + 3 * 4 = 44 and gets 43. The other cases have the
// bytes but carry a count or size out of range, such as 129 names in a draw order.
INSTANTIATE_TEST_SUITE_P(
    Scheme, ShortEntries,
    ::testing::Values(
        ShortEntry{"image header only", {"i", "IMAGE", Image(1, 1).substr(0, 56)}},
        ShortEntry{"image pixels short", {"i", "IMAGE", Image(2, 2).substr(0, 56 + 15)}},
        ShortEntry{"image without width", {"i", "IMAGE", Int(0) + Int(1) + Corners() + "xxxx"}},
        ShortEntry{"image of negative height", {"i", "TEXT", Int(1) + Int(-1) + Corners() + "xxxx"}},
        ShortEntry{"image size overflowing", {"i", "IMAGE", Int(0x7fffffff) + Int(0x7fffffff) + Corners() + "x"}},
        ShortEntry{"fade box", {"f", "FADEBOX", (Corners() + Int(32) + Int(0)).substr(0, 55)}},
        ShortEntry{"hot spot", {"h", "HOTSPOT", Hotspot("", "", "", "", "").substr(0, 271)}},
        ShortEntry{"font", {"f", "FONT", Font("Arial", 12).substr(0, 43)}},
        ShortEntry{"font of no size", {"Text", "FONT", Font("Arial", 0)}},
        ShortEntry{"font of absurd size", {"f", "FONT", Font("Arial", 1000000)}},
        ShortEntry{"URL without its NUL", {"u", "URL", "http://x"}},
        ShortEntry{"empty command", {"c", "COMMAND", ""}},
        ShortEntry{"draw order without count", {"DrawOrder", "DRAWORDER", "abc"}},
        ShortEntry{"draw order short of names", {"DrawOrder", "DRAWORDER", Int(2) + Name("a")}},
        ShortEntry{"draw order too long", {"DrawOrder", "DRAWORDER", Int(129) + std::string(129 * 32, 'a')}},
        ShortEntry{"usage list past the end", {"Usage", "USAGE", Int(1) + "#a"}},
        ShortEntry{"usage count too large", {"Usage", "USAGE", Int(0x7fffffff) + "#a"}},
        ShortEntry{"usage without its last lists", {"Usage", "USAGE", Int(1) + std::string("#a\0", 3)}},
        ShortEntry{"colour map", {"ColourMap", "COLOURMAP", std::string(63, 'c')}},
        ShortEntry{"margins", {"Text", "MARGINS", std::string(55, 'm')}},
        ShortEntry{"background", {"Background", "COLOUR", "abc"}},
        ShortEntry{"version", {"MinVersion", "NUMBER", "ab"}}));

TEST_F(SchemeFiles, ASoundItemTakesAWaveFileWhole)
{
    // The length 12 is needed to keep the three zero bytes in the middle; without it the string
    // would end after the fifth byte.
    const std::string wave("RIFF\x04\0\0\0WAVE", 12);
    m_dir.Write("ping.wav", wave);
    CScheme scheme;
    CSchemeSound sound((m_dir / "ping.wav").c_str(), "ping", &scheme);
    EXPECT_EQ(std::string(sound.GetData().begin(), sound.GetData().end()), wave);
    // A constructor has no return value to fail with, so a file that cannot be opened must end in
    // the thrown message. FAIL catches the case where nothing is thrown.
    try {
        CSchemeSound missing((m_dir / "gone.wav").c_str(), "gone", &scheme);
        FAIL() << "no error";
    } catch (const CString& reason) {
        EXPECT_EQ(reason, "Error loading scheme .wav file");
    }
}

// Removing item 3 moves i4 from index 4 to 3, so references to it must follow. The reference to i3
// itself becomes null, and the one to i1, which lies before the gap, stays as it is.
TEST(Scheme, DeletingAnItemMovesLaterReferencesDown)
{
    CScheme scheme;
    for (const char* name : {"i0", "i1", "i2", "i3", "i4"})
        scheme.AddItem(new CSchemeImage(name, &scheme));
    auto* hotspot = new CSchemeHotspot("h", &scheme);
    scheme.AddItem(hotspot);
    hotspot->SetImage(0, "i4");
    hotspot->SetImage(1, "i3");
    hotspot->SetImage(2, "i1");
    scheme.GetDrawOrder().Add("i4");
    scheme.DeleteItem(scheme.GetItem(3));
    EXPECT_EQ(hotspot->GetImage(0), scheme.GetItem(3));
    EXPECT_EQ(hotspot->GetImage(0)->GetName(), "i4");
    EXPECT_EQ(hotspot->GetImage(1), nullptr);
    EXPECT_EQ(hotspot->GetImage(2)->GetName(), "i1");
    EXPECT_EQ(scheme.GetDrawOrder().GetItem(0)->GetName(), "i4");
}

// Names need not be unique. The search goes by index, so "same" gives 1 and not 2, and it minds
// upper and lower case.
TEST(Scheme, FindItemGivesTheFirstOfAName)
{
    CScheme scheme;
    scheme.AddItem(new CSchemeFadebox("a", &scheme));
    scheme.AddItem(new CSchemeImage("same", &scheme));
    scheme.AddItem(new CSchemeImage("same", &scheme));
    EXPECT_EQ(scheme.FindItem("same"), 1);
    EXPECT_EQ(scheme.FindItem("SAME"), -1);
    // Item 1 exists but is an image, so asking for it as a sound gives null.
    EXPECT_EQ(scheme.GetSound(1), nullptr);
}

TEST(Scheme, AFullSchemeRefusesAnotherItem)
{
    HeadlessBoxes boxes;
    CScheme scheme;
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(scheme.AddItem(new CSchemeFadebox("f", &scheme)));
    // The box must be announced before the call that opens it, since the answer is needed while
    // that call runs.
    boxes.ExpectBox(IDOK);
    EXPECT_FALSE(scheme.AddItem(new CSchemeFadebox("one too many", &scheme)));
    EXPECT_EQ(scheme.GetItemCount(), 128);
}

TEST(SchemeUsage, ModesListsAndNames)
{
    CSchemeUsage usage;
    // The double space makes no empty name between the two, and reading the text back puts one
    // space after each name.
    usage.SetMode(CSchemeUsage::PrivateChats, "alice  bob");
    EXPECT_EQ(usage.m_nicks, (std::vector<CString>{"alice", "bob"}));
    EXPECT_EQ(usage.GetMode(), CSchemeUsage::PrivateChats);
    EXPECT_EQ(usage.GetModeText(), "alice bob ");
    EXPECT_TRUE(usage.MatchesName("ALICE"));
    EXPECT_FALSE(usage.MatchesName("#alice"));

    usage.SetMode(CSchemeUsage::BuiltIns, "CTextWindow:* CControlBarWnd");
    EXPECT_EQ(usage.GetMode(), CSchemeUsage::BuiltIns);
    // A built-in window is matched by its class word with a leading ~. The name without it does
    // not match, even though the list holds that very word.
    EXPECT_TRUE(usage.MatchesName("~CTextWindow:blah"));
    EXPECT_FALSE(usage.MatchesName("CControlBarWnd"));

    // This mode covers all private chats, so the text given with it does not turn it into a list
    // of nicks.
    usage.SetMode(CSchemeUsage::AllPrivate, "ignored");
    EXPECT_EQ(usage.GetMode(), CSchemeUsage::AllPrivate);
    usage.SetMode(CSchemeUsage::Channels, "#k*");
    EXPECT_EQ(usage.GetMode(), CSchemeUsage::Channels);
    // The pattern #k* matches #Kestrin: the star stands for the rest, and case does not count.
    EXPECT_TRUE(usage.MatchesName("#Kestrin"));
}

// Both conditions must hold. First the server fits and only the right channel matches, then the
// server alone changes and the same channel no longer does.
TEST(SchemeUsage, AWindowMatchesOnlyWhenTheServerDoesToo)
{
    CSchemeUsage usage;
    usage.SetMode(CSchemeUsage::Channels, "#kestrin");
    usage.SetServerText("*.example.net");
    const SchemeTarget channel{SchemeTarget::Channel, "#kestrin"};
    g_state.serverName = "irc.example.net";
    EXPECT_TRUE(usage.Matches(channel));
    EXPECT_FALSE(usage.Matches(SchemeTarget{SchemeTarget::Channel, "#other"}));
    EXPECT_FALSE(usage.Matches(SchemeTarget{SchemeTarget::Nick, "kestrin"}));
    g_state.serverName = "irc.elsewhere.org";
    EXPECT_FALSE(usage.Matches(channel));
    // The server name is global, so it is emptied for the tests that follow. The checks above are
    // EXPECTs, which do not return early, so this line is reached even when one fails.
    g_state.serverName.Empty();
}

}  // namespace
