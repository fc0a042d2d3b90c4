// The names other users offer files under: what is cut off, what is refused, and that what is
// accepted can only name a file of the rule's folder.
#include "dcc/DCCControl.h"
#include "dcc/OfferedName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs offered names through Cut and then gives the result, not the raw offer, to Problem, whose
// empty answer means the name is accepted. Device names and the joining of folder and name are
// checked separately.
struct NameCase {
    const char* offered;
    const char* cut;
    bool refused;
};

TEST(OfferedNameTest, PathsAreCutAndWhatCannotBeAFileIsRefused)
{
    // Cutting comes first, so "a/.." becomes ".." and is refused for that. A drive prefix isn't
    // cut: "c:evil.txt" is refused whole, while "12:30.txt" passes because two characters stand
    // before its colon.
    const NameCase cases[] = {
        {"photo.jpg", "photo.jpg", false},
        {"../../.bashrc", ".bashrc", false},
        {"/etc/passwd", "passwd", false},
        {"c:\\windows\\win.ini", "win.ini", false},
        {"dir\\sub/..\\x.txt", "x.txt", false},
        {"..", "..", true},
        {".", ".", true},
        {"a/..", "..", true},
        {"dir/", "", true},
        {"", "", true},
        {"c:evil.txt", "c:evil.txt", true},
        {"Z:", "Z:", true},
        {"12:30.txt", "12:30.txt", false},
        {"bell\x07.txt", "bell\x07.txt", true},
        {"tab\there", "tab\there", true},
        {"del\x7f", "del\x7f", true},
        {"-rf", "-rf", false},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt", false},
    };
    for (const NameCase& c : cases) {
        const CString cut = OfferedName::Cut(c.offered);
        EXPECT_EQ(cut, c.cut) << c.offered;
        EXPECT_EQ(!OfferedName::Problem(cut).IsEmpty(), c.refused) << c.offered;
    }
    // MaxLength itself is still accepted; one character more is refused.
    const std::string longest(OfferedName::MaxLength, 'a');
    EXPECT_TRUE(OfferedName::Problem(longest.c_str()).IsEmpty());
    EXPECT_FALSE(OfferedName::Problem((longest + "a").c_str()).IsEmpty());
}

TEST(OfferedNameTest, OnlyTheElevenDeviceNamesAreAttacks)
{
    // Case doesn't matter, so COM1 and com1 count as one name and these twelve strings make
    // eleven. The whole name must match: "com1.txt" is no device here.
    for (const char* name : {"CON", "prn", "Aux", "LPT", "lpt1", "LPT2", "COM", "COM1", "com1", "COM2", "COM3", "COM4"})
        EXPECT_TRUE(OfferedName::IsDeviceName(name)) << name;
    for (const char* name : {"COM5", "NUL", "com1.txt", "con.txt", "LPT3", "CONSOLE"})
        EXPECT_FALSE(OfferedName::IsDeviceName(name)) << name;
}

TEST(OfferedNameTest, AFolderAndANameJoinOnce)
{
    // Either kind of slash at the end of the folder is kept as the separator; without one, a
    // backslash is added, even after "/srv/dl".
    const struct {
        const char* folder;
        const char* joined;
    } cases[] = {
        {"/srv/dl", "/srv/dl\\f.txt"},
        {"/srv/dl/", "/srv/dl/f.txt"},
        {"\\srv\\dl\\", "\\srv\\dl\\f.txt"},
        {"c:\\dl", "c:\\dl\\f.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDCCControl::JoinPath(c.folder, "f.txt"), c.joined) << c.folder;
}

}  // namespace
