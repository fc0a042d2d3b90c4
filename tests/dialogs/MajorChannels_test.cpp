// The category file as users bring it: the byte layout read exactly, and every damaged form
// ending in its message (with the file's path) instead of a crash, a hang or a deep recursion.
#include "dialogs/MajorChannels.h"
#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The helpers below put a category file together as a byte string: icon records, an end record,
// then a tree of braces. CMajorChannels reads it while it is constructed, either from such bytes
// plus a file name or from a path, and keeps both the tree and an error text. The tests then use
// the accessors, or compare the part of the error before the blank line with one of these
// messages. An empty error means that the file was accepted.
const char kCorrupted[] = "Category file corrupted; re-install it.";
const char kTooLong[] = "A category file entry is too long: the file must be corrupt, re-install it.";
const char kBadIcons[] = "There was a problem when trying to load icons from the Major Channels file; most likely "
                         "the file is corrupted and should be re-installed.";

// An icon record: the name ended by a backslash in 40 bytes, then 48 x 48 pixels of one colour
// in the file's red, green, blue order.
std::string Icon(const std::string& name, unsigned char r, unsigned char g, unsigned char b)
{
    // The name may have at most 39 bytes, otherwise the resize would cut off its backslash.
    std::string record = name + '\\';
    record.resize(40, 'x');  // what follows the backslash is ignored
    for (int i = 0; i < 48 * 48; ++i)
        record += {char(r), char(g), char(b)};
    // The whole record has 40 + 48 * 48 * 3 = 6952 bytes.
    return record;
}

// An empty name marks the end of the icons. This record is 40 bytes long and no pixels follow it.
std::string End() { return std::string("\\") + std::string(39, '\0'); }

// The description ends at the closing brace, unlike the name and the icon, which each end at a
// backslash.
std::string Channel(const std::string& name, const std::string& icon, const std::string& description)
{
    return "{" + name + "\\" + icon + "\\" + description + "}";
}

// The form is the same as a channel's, with the children in place of the description. The depth
// tells them apart: categories lie one level below the root, subcategories two and channels three.
std::string Category(const std::string& name, const std::string& icon, const std::string& children)
{
    return "{" + name + "\\" + icon + "\\" + children + "}";
}

std::string ErrorOf(const std::string& bytes)
{
    const CMajorChannels channels(bytes, "/opt/kestrin/MajorChannels.dat");
    return std::string(channels.GetError());
}

std::string Reason(const std::string& bytes)
{
    const std::string error = ErrorOf(bytes);
    // Without a blank line find returns npos and substr keeps the whole text, so an empty error
    // stays empty.
    return error.substr(0, error.find("\n\n"));
}

TEST(MajorChannels, ReadsTheTreeWithPicturesInTheBitmapsOrder)
{
    // The line breaks between entries are there on purpose: the reader has to skip them.
    const std::string file = Icon("chat", 10, 20, 30) + Icon("help", 1, 2, 3) + End()
        + Category("Root", "chat",
                   "\r\n" + Category("Chat", "chat",
                                     "\n" + Category("General", "help",
                                                     Channel("#lobby", "chat", "Meet people") + "\r\n"
                                                         + Channel("#Chat", "help", "Anything"))
                                         + Category("Empty", "help", ""))
                       + "\r\n");
    const CMajorChannels channels(file, "MajorChannels.dat");
    EXPECT_EQ(channels.GetError(), "");
    ASSERT_EQ(channels.GetCategoryCount(), 1);
    EXPECT_EQ(channels.GetCategoryName(0), "Chat");
    ASSERT_EQ(channels.GetSubcategoryCount(0), 2);
    EXPECT_EQ(channels.GetSubcategoryName(0, 1), "Empty");
    EXPECT_EQ(channels.GetChannelCount(0, 1), 0);
    ASSERT_EQ(channels.GetChannelCount(0, 0), 2);
    EXPECT_EQ(channels.GetChannelName(0, 0, 1), "#Chat");
    EXPECT_EQ(channels.GetChannelDescription(0, 0, 0), "Meet people");

    const RawBitmap& chat = channels.GetChannelIcon(0, 0, 0);
    ASSERT_EQ(chat.GetWidth(), 48);
    ASSERT_EQ(chat.GetHeight(), 48);
    ASSERT_TRUE(chat.IsTrueColour());
    // A row takes 48 * 3 = 144 bytes, a multiple of four, so the bitmap has no padding and its
    // last pixel starts at byte 6912 - 3 = 6909. The file's 10, 20, 30 must come out there as 30,
    // 20, 10.
    const BYTE* last = chat.GetBits() + 48 * 48 * 3 - 3;
    EXPECT_EQ(last[0], 30);  // blue
    EXPECT_EQ(last[1], 20);
    EXPECT_EQ(last[2], 10);  // red
    // The subcategory uses "help", whose blue is 3, so this also shows that pictures are found by
    // name.
    EXPECT_EQ(channels.GetSubcategoryIcon(0, 0).GetBits()[0], 3);
}

struct Damage {
    const char* what;
    // This is a std::string because the end record contains zero bytes, at which a C string would
    // stop.
    std::string file;
    const char* reason;
};

class MajorChannelsDamage : public testing::TestWithParam<Damage> {};

TEST_P(MajorChannelsDamage, EndsWithItsMessageAndThePath)
{
    const std::string error = ErrorOf(GetParam().file);
    EXPECT_EQ(error.substr(0, error.find("\n\n")), GetParam().reason) << GetParam().what;
    // An accepted file has an empty reason, and then there is no path to look for.
    if (*GetParam().reason)
        EXPECT_NE(error.find("\n\n/opt/kestrin/MajorChannels.dat"), std::string::npos) << error;
}

// This is the longest name accepted; one more byte makes the entry too long.
const std::string kName255(255, 'n');

INSTANTIATE_TEST_SUITE_P(
    Files, MajorChannelsDamage,
    testing::Values(
        Damage{"empty file", "", kBadIcons},
        Damage{"short name record", "abc\\", kBadIcons},
        Damage{"short pixels", Icon("a", 0, 0, 0).substr(0, 5000), kBadIcons},
        Damage{"no tree after the icons", End(), kCorrupted},
        Damage{"tree not starting with a brace", End() + "x", kCorrupted},
        Damage{"end of file inside a category", End() + "{Root\\\\{Cat\\\\\r\n", kCorrupted},
        Damage{"end of file right after the icon name", End() + "{Root\\\\", kCorrupted},
        Damage{"name without its end", End() + "{Root", kTooLong},
        Damage{"name of 256 bytes", End() + "{" + std::string(256, 'n') + "\\\\}", kTooLong},
        Damage{"name of 255 bytes", End() + "{" + kName255 + "\\\\}", ""},
        Damage{"description without its end", End() + "{R\\\\{#c\\\\text", kTooLong},
        Damage{"description of 256 bytes", End() + Category("R", "", Channel("#c", "", std::string(256, 'd'))),
               kTooLong},
        Damage{"three levels below the root", End() + Category("R", "", Category("C", "", Category("S", "", Category("T", "", "")))), ""},
        Damage{"four levels below the root",
               End() + Category("R", "", Category("C", "", Category("S", "", Category("T", "", Category("U", "", ""))))),
               kCorrupted},
        Damage{"endless nesting", End() + [] {
                   // Each round adds 5 bytes and opens one more level, a million bytes in all.
                   // Reading has to stop at the depth limit, four levels below the root, and not
                   // follow the braces down.
                   std::string deep;
                   for (int i = 0; i < 200000; ++i)
                       deep += "{a\\b\\";
                   return deep;
               }(),
               kCorrupted},
        Damage{"only the end record and an empty root", End() + "{Root\\\\}", ""},
        Damage{"an end record with no backslash at all", std::string(40, 'x') + "{Root\\\\}", ""}));

TEST(MajorChannels, AnUnknownPictureIsBlankAlsoWithNoPicturesAtAll)
{
    for (const std::string& icons : {End(), Icon("known", 9, 9, 9) + End()}) {
        // The category asks for a picture that neither set of icons holds.
        const CMajorChannels channels(icons + Category("R", "", Category("C", "missing", "")), "f");
        EXPECT_EQ(channels.GetError(), "");
        const RawBitmap& blank = channels.GetCategoryIcon(0);
        ASSERT_EQ(blank.GetWidth(), 48);
        ASSERT_EQ(blank.GetHeight(), 48);
        // A blank picture still has its full size and its own pixels, so drawing code needs no
        // special case for it.
        ASSERT_NE(blank.GetBits(), nullptr);
    }
}

TEST(MajorChannels, ABrokenTreeKeepsWhatWasReadBeforeIt)
{
    // The second category breaks off in the icon field of its subcategory, which runs to the end
    // of the file without a backslash.
    const std::string file = End()
        + "{R\\\\" + Category("First", "", Category("Sub", "", Channel("#one", "", "d"))) + "{Second\\\\{Sub\\";
    const CMajorChannels channels(file, "f");
    EXPECT_EQ(Reason(file), kTooLong);
    // "Second" counts although its children could not be read, and "First" is complete.
    ASSERT_EQ(channels.GetCategoryCount(), 2);
    EXPECT_EQ(channels.GetChannelName(0, 0, 0), "#one");
    EXPECT_EQ(channels.GetCategoryName(1), "Second");
}

TEST(MajorChannels, AMissingFileIsAReadErrorWithItsPathAndTheBoxSaysSo)
{
    TempDir dir;
    // This constructor takes a path and reads the file itself.
    const CMajorChannels channels(CString((dir / "MajorChannels.dat").c_str()));
    EXPECT_EQ(channels.GetError(), CString("Error reading category file\n\n") + (dir / "MajorChannels.dat").c_str());
    EXPECT_EQ(channels.GetCategoryCount(), 0);
    EXPECT_TRUE(channels.IsMissing());
    // The program names its files with backslashes; the user is shown the system's path.
    CString written((dir / "MajorChannels.dat").c_str());
    written.Replace('/', '\\');
    EXPECT_EQ(CMajorChannels(written).GetError(), channels.GetError());
    dir.Write("Damaged.dat", "{");
    // A file that exists but cannot be understood is damaged, not missing.
    EXPECT_FALSE(CMajorChannels(CString((dir / "Damaged.dat").c_str())).IsMissing());

    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    channels.ReportError();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Channel category error");
    EXPECT_EQ(boxes.Shown()[0].text, channels.GetError());
}

TEST(MajorChannels, TheShippedFileHoldsTheLocalNetworksChannels)
{
    // The path is joined by the preprocessor's literal concatenation, so the macro has to be a
    // string literal.
    const CMajorChannels channels(CString(KESTRIN_PROGRAM_DIR "/MajorChannels.dat"));
    ASSERT_EQ(channels.GetError(), "");
    ASSERT_GT(channels.GetCategoryCount(), 1);
    bool local = false;
    for (int c = 0; c < channels.GetCategoryCount(); ++c) {
        for (int s = 0; s < channels.GetSubcategoryCount(c); ++s) {
            // The shipped file may not contain an empty subcategory, though the reader accepts
            // one.
            EXPECT_GT(channels.GetChannelCount(c, s), 0);
            for (int n = 0; n < channels.GetChannelCount(c, s); ++n) {
                EXPECT_EQ(channels.GetChannelName(c, s, n)[0], '#');
                local = local || channels.GetChannelName(c, s, n) == "#kestrin";
            }
        }
    }
    EXPECT_TRUE(local);
    // Every node names a picture the file holds.
    const auto named = [](const MajorCategory& node, const auto& self) -> bool {
        // The icon is an index into the pictures, negative when the name was not found. The lambda
        // receives itself as an argument because it cannot call itself by name.
        bool all = node.icon >= 0;
        for (const MajorCategory& child : node.children)
            all = self(child, self) && all;
        return all;
    };
    // The walk starts at the root, so the root's own picture is checked as well.
    EXPECT_TRUE(named(channels.GetRoot(), named));
    EXPECT_EQ(channels.GetIconCount(), 6);
}

}  // namespace
