/*
 * Runs CFileFind over a small folder tree that is built afresh for each test and made the current
 * folder, so patterns can be relative. The Names helper drives the usual search loop and returns
 * names in the order visited, which the pattern tests compare exactly. Other tests look at single
 * entries, at the last error after a failed search and at a search without a pattern.
 */
#include "base/FileFind.h"
#include "base/LastError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FileFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names differ in case and extension, and one has ".txt" in its middle, so that order,
        // case and whole-name matching can be told apart.
        dir.Write("Script Files/b.txt", "bb");
        dir.Write("Script Files/A.TXT", "a");
        dir.Write("Script Files/c.log", "");
        dir.Write("Script Files/notes.txt.bak", "");
        dir.MakeFolder("Script Files/Sub");
        dir.MakeCurrent();
    }

    // Every name the usual loop visits.
    std::vector<std::string> Names(const char* pattern)
    {
        std::vector<std::string> names;
        CFileFind finder;
        // FindFile only tells whether there is a match. FindNextFile moves to an entry and returns
        // whether another follows, so the name is read even when it returns FALSE; otherwise the
        // last entry would be lost.
        BOOL more = finder.FindFile(pattern);
        while (more) {
            more = finder.FindNextFile();
            names.push_back(finder.GetFileName().str());
        }
        return names;
    }

    TempDir dir;
};

using NameList = std::vector<std::string>;

}  // namespace

TEST_F(FileFindTest, PatternsMatchNamesWithoutRegardToCaseInNameOrder)
{
    // In "?.*" the question mark takes exactly one character, so ".." fits (dot, dot, nothing) but
    // "." does not. "*t*.t*" needs a t ahead of a ".t", which only notes.txt.bak has.
    struct Case { const char* pattern; NameList want; } cases[] = {
        {"script files\\*.txt", {"A.TXT", "b.txt"}},
        {"SCRIPT FILES/*.TXT", {"A.TXT", "b.txt"}},
        {"script files\\*", {".", "..", "A.TXT", "b.txt", "c.log", "notes.txt.bak", "Sub"}},
        {"script files\\*.*", {".", "..", "A.TXT", "b.txt", "c.log", "notes.txt.bak", "Sub"}},
        {"script files\\?.*", {"..", "A.TXT", "b.txt", "c.log"}},
        {"script files\\*.t*", {"A.TXT", "b.txt", "notes.txt.bak"}},
        {"script files\\*t*.t*", {"notes.txt.bak"}},
        {"script files\\b.TXT", {"b.txt"}},
        {"Script*", {"Script Files"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(c.pattern), c.want) << c.pattern;
}

TEST_F(FileFindTest, EntriesTellPathLengthAndKind)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile("script files\\*"));
    int dots = 0, folders = 0;
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            // Skipped here so that the folder check below meets "Sub" alone.
            continue;
        }
        if (finder.IsDirectory()) {
            ++folders;
            EXPECT_EQ(finder.GetFileName(), "Sub");
        }
        if (finder.GetFileName() == "b.txt") {
            EXPECT_EQ(finder.GetLength(), 2u);
            // The path keeps the folder as the pattern spelled it, while the file name comes from
            // the disk.
            EXPECT_EQ(finder.GetFilePath(), "script files\\b.txt");
            EXPECT_EQ(finder.GetFileTitle(), "b");
        }
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(folders, 1);
    // The last entry stays readable after FindNextFile said it was the last.
    EXPECT_EQ(finder.GetFileName(), "Sub");
    EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, NothingFoundIsReportedByKind)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile("script files\\*.doc"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(finder.FindFile("no folder\\*.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A failed search leaves no current entry, so the getters give empty or false answers.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), "");
    EXPECT_FALSE(finder.IsDirectory());
}

TEST_F(FileFindTest, ADefaultSearchListsTheCurrentFolder)
{
    EXPECT_EQ(Names(nullptr), (NameList{".", "..", "Script Files"}));
}
