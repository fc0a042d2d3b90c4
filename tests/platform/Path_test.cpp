/*
 * Maps Windows-style paths, with backslashes, drive letters and any case, to the real names of
 * files on a case-sensitive file system, and turns paths into file URLs and back. The fixture
 * builds a small tree in a temporary folder and makes it the current one, so relative names
 * resolve inside it. MapPath is the base: its result goes to PathErrnoToError, which picks the
 * Windows error, and FileUrl gives the same URL for a client path as for its native form.
 */
#include "base/LastError.h"
#include "base/Path.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <string>

namespace {

// Works on its own copy, so the caller's path stays as it was.
std::string Backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mixed case matters: a lookup that skipped the case search would not find these
        // names.
        dir.Write("Script Files/Sub Dir/Readme.TXT", "x");
        dir.MakeFolder("logs");
        dir.MakeCurrent();
    }
    TempDir dir;
};

}  // namespace

TEST_F(PathTest, RelativePathsResolveExistingComponentsWithoutRegardToCase)
{
    struct Case { const char* client; const char* native; } cases[] = {
        {"script files\\sub dir\\readme.txt", "Script Files/Sub Dir/Readme.TXT"},
        {"SCRIPT FILES/SUB DIR/README.TXT", "Script Files/Sub Dir/Readme.TXT"},
        {"Script files\\", "Script Files/"},
        {"script files\\New File.Txt", "Script Files/New File.Txt"},   // new files as named
        {"Missing\\Deeper\\X.txt", "Missing/Deeper/X.txt"},            // nothing below a missing folder
        {"script files\\\\sub dir", "Script Files/Sub Dir"},           // doubled separators collapse
        {".\\script files\\..\\LOGS\\", "./Script Files/../logs/"},
        {"LOGS", "logs"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapPath(c.client), c.native) << c.client;
    // A null path gives the same empty result as an empty one.
    EXPECT_EQ(MapPath(nullptr), "");
}

TEST_F(PathTest, DriveAndLeadingSeparatorStandForTheRoot)
{
    EXPECT_EQ(MapPath("c:"), "/");
    EXPECT_EQ(MapPath("C:\\"), "/");
    EXPECT_EQ(MapPath("\\"), "/");
    EXPECT_EQ(MapPath("\\\\"), "/");

    // Upper case makes the folders above the test tree go through the case search too, not just
    // those inside it.
    std::string upper = dir.Path();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const std::string client = "c:" + Backslashed(upper) + "\\script files\\sub dir\\readme.txt";
    EXPECT_EQ(MapPath(client.c_str()), (dir / "Script Files/Sub Dir/Readme.TXT").c_str());
}

TEST_F(PathTest, ExactMatchWinsThenFirstInByteOrder)
{
    // Two folders that differ in case alone. DATA matches neither exactly, so byte order decides:
    // 'D' is 0x44 and 'd' is 0x64, which puts Data first.
    dir.MakeFolder("Data");
    dir.MakeFolder("data");
    EXPECT_EQ(MapPath("data"), "data");
    EXPECT_EQ(MapPath("Data"), "Data");
    EXPECT_EQ(MapPath("DATA"), "Data");
    EXPECT_EQ(MapPath("dAtA\\f"), "Data/f");
}

TEST_F(PathTest, CaseFoldingCoversCodePage1252Letters)
{
    // 0xC9 and 0xE9 are the capital and small form of one letter in code page 1252. The name on
    // disk holds these single bytes, not UTF-8.
    dir.Write("\xC9t\xE9.txt", "");  // "Été.txt"
    EXPECT_EQ(MapPath("\xE9T\xC9.TXT"), "\xC9t\xE9.txt");
}

TEST_F(PathTest, MissingNamesReportFileOrPathNotFound)
{
    // ENOENT alone does not tell which part is missing, so the folder decides: logs exists and
    // gives file not found, none does not and gives path not found. A bare name counts as lying in
    // an existing folder.
    EXPECT_EQ(PathErrnoToError(ENOENT, MapPath("logs\\none.txt")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(PathErrnoToError(ENOENT, MapPath("none\\none.txt")), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(PathErrnoToError(ENOENT, MapPath("none.txt")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(PathErrnoToError(EACCES, MapPath("logs")), ERROR_ACCESS_DENIED);
}

TEST_F(PathTest, FileUrlsEscapeAllButPlainCharactersAndComeBackAsThePath)
{
    const std::string native = dir / "Script Files/Sub Dir/Readme.TXT";
    const std::string expected = "file://" + dir.Path() + "/Script%20Files/Sub%20Dir/Readme.TXT";
    EXPECT_EQ(FileUrl("script files\\sub dir\\readme.txt"), expected.c_str());  // relative, mapped
    EXPECT_EQ(FileUrl(native.c_str()), expected.c_str());

    dir.Write("a#b %?\xE9.html", "");
    const CString odd = FileUrl("a#b %?\xE9.html");
    EXPECT_EQ(odd, ("file://" + dir.Path() + "/a%23b%20%25%3F%E9.html").c_str());
    CString back;
    // The '#' of the file name travels as %23 and stays in the path, while the bare '#' added here
    // starts a fragment that is dropped.
    ASSERT_TRUE(PathFromFileUrl(odd + "#topic", &back));
    EXPECT_EQ(back, (dir / "a#b %?\xE9.html").c_str());
}

TEST_F(PathTest, OnlyFileUrlsOfThisMachineGiveAPath)
{
    struct Case { const char* url; const char* path; } cases[] = {
        {"file:///srv/help/index.html#lag", "/srv/help/index.html"},
        {"FILE://localhost/srv/a%20b.html?x=1", "/srv/a b.html"},
        {"file:/srv/x.html", "/srv/x.html"},
        {"file:///srv/50%.html", "/srv/50%.html"},  // a stray % stands for itself
        {"file://otherhost/srv/x.html", nullptr},
        {"file:relative.html", nullptr},
        {"file:///etc/passwd%00.html", nullptr},  // would name another file than it shows
        {"http://example.net/x.html", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The marker shows that a refused URL leaves the caller's string untouched.
        CString path = "unchanged";
        EXPECT_EQ(PathFromFileUrl(c.url, &path), c.path ? TRUE : FALSE) << c.url;
        EXPECT_EQ(path, c.path ? c.path : "unchanged") << c.url;
    }
    EXPECT_FALSE(PathFromFileUrl(nullptr, nullptr));
}
