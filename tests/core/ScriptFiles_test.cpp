/*
 * Checks the text files that scripts create, open, edit by line number and close through integer
 * handles. New and Open load a file's lines into memory, WriteLine changes them there, and Close
 * or the destructor writes them back. The tests reach the same folder directly through a temporary
 * directory, so what is on disk can be compared with what a handle holds. The fixture points the
 * global g_programFolder at that directory for the length of a test.
 */
#include "script/ScriptFiles.h"

#include "core/Utilities.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ScriptFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFolder = g_programFolder;
        // Only the program folder is made here; "Script files" below it is left out so that a test
        // can see New create it.
        m_home.MakeFolder("Kestrin");
        g_programFolder = CString(m_home / "Kestrin") + "\\";
    }
    void TearDown() override { g_programFolder = m_savedFolder; }

    std::string OnDisk(const std::string& name) const { return m_home.Read("Kestrin/Script files/" + name); }
    void PutOnDisk(const std::string& name, const std::string& contents) const
    {
        m_home.Write("Kestrin/Script files/" + name, contents);
    }
    bool Exists(const std::string& name) const { return m_home.Exists("Kestrin/Script files/" + name); }

    // Collects the lines as a script would, through NumLines and ReadLine, so comparing the result
    // checks both the count and the contents.
    static std::vector<std::string> Lines(const ScriptFiles& files, int handle)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < files.NumLines(handle); ++i)
            lines.push_back(files.ReadLine(handle, i).c_str());
        return lines;
    }

    TempDir m_home;
    CString m_savedFolder;
};

TEST_F(ScriptFilesTest, HandlesCountFrom4096AcrossNewAndOpen)
{
    ScriptFiles files;
    PutOnDisk("old.txt", "x\r\n");
    EXPECT_EQ(files.New("a.txt"), 4096);
    EXPECT_EQ(files.Open("missing.txt"), 0);  // uses up no handle
    EXPECT_EQ(files.Open("old.txt"), 4097);
    EXPECT_EQ(files.New("b.txt"), 4098);
    EXPECT_EQ(files.Close(4096), 1);
    EXPECT_EQ(files.Open("a.txt"), 4099);  // never a handle given before
}

TEST_F(ScriptFilesTest, NewMakesTheFolderAndEmptiesAnExistingFile)
{
    ScriptFiles files;
    // An empty name stands for the script folder itself.
    ASSERT_FALSE(Exists(""));
    int h = files.New("fresh.txt");
    ASSERT_NE(h, 0);
    EXPECT_TRUE(Exists("fresh.txt"));
    PutOnDisk("full.txt", "one\r\ntwo\r\n");
    int full = files.New("full.txt");
    ASSERT_NE(full, 0);
    // The old contents are gone from the disk as soon as New returns, without waiting for Close.
    EXPECT_EQ(OnDisk("full.txt"), "");
    EXPECT_EQ(files.NumLines(full), 0);
}

// Nothing outside the folder is reachable: separators, drives, dot names and
// control bytes are refused before anything is touched.
class ScriptFilesNameTest : public ScriptFilesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScriptFilesNameTest, RefusedEverywhere)
{
    const CString bad = GetParam();
    ScriptFiles files;
    PutOnDisk("ok.txt", "keep\r\n");
    // The files outside the folder really exist, so a name that slipped through would find
    // something to open, delete or overwrite, and the comparisons below would show it.
    m_home.Write("outside.txt", "outside\r\n");
    m_home.Write("Kestrin/outside.txt", "outside\r\n");

    EXPECT_EQ(files.New(bad), 0);
    EXPECT_EQ(files.Open(bad), 0);
    EXPECT_EQ(files.Delete(bad), 0);
    EXPECT_EQ(files.Rename("ok.txt", bad), 0);
    EXPECT_EQ(files.Rename(bad, "new.txt"), 0);

    EXPECT_EQ(OnDisk("ok.txt"), "keep\r\n");
    EXPECT_FALSE(Exists("new.txt"));
    EXPECT_EQ(m_home.Read("outside.txt"), "outside\r\n");
    EXPECT_EQ(m_home.Read("Kestrin/outside.txt"), "outside\r\n");
    EXPECT_EQ(files.New("next.txt"), 4096);  // the refusals used up no handle
}

INSTANTIATE_TEST_SUITE_P(Names, ScriptFilesNameTest, ::testing::Values(
    "", ".", "..", "..\\outside.txt", "../outside.txt", "..\\..\\outside.txt", "sub\\x.txt", "sub/x.txt",
    "c:outside.txt", "c:\\outside.txt", "/tmp/x.txt", "a\x01.txt", "a\n.txt", "a\x7F.txt"));

struct SplitCase {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
};

// Prints the case's name instead of its contents, which may hold thousands of characters or
// control bytes.
std::ostream& operator<<(std::ostream& os, const SplitCase& c)
{
    return os << c.name;
}

class ScriptFilesSplitTest : public ScriptFilesTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ScriptFilesSplitTest, OpenCutsLines)
{
    const SplitCase& c = GetParam();
    PutOnDisk("in.txt", c.contents);
    ScriptFiles files;
    int h = files.Open("in.txt");
    ASSERT_NE(h, 0) << c.name;
    EXPECT_EQ(Lines(files, h), c.lines) << c.name;
}

// These lengths place line ends around a piece boundary at 1024 bytes. After 1023 characters a CR
// is the last byte of the first piece and its LF the first of the second, yet the two must count
// as one line end. After 1024 characters an LF opens the second piece and must end the line before
// it.
const std::string X1023(1023, 'x');
const std::string X1024(1024, 'x');
const std::string Long(3000, 'y');

// A line end at the very end of the file adds no empty line after it, while a last line without
// one still counts. In "blank lines" each of the five line ends closes one line, three of them
// empty.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptFilesSplitTest, ::testing::Values(
    SplitCase{"empty", "", {}},
    SplitCase{"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
    SplitCase{"LF", "one\ntwo\n", {"one", "two"}},
    SplitCase{"CR", "one\rtwo\r", {"one", "two"}},
    SplitCase{"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    SplitCase{"blank lines", "\r\na\r\n\r\n\nb\r\n", {"", "a", "", "", "b"}},
    SplitCase{"CR LF across the piece boundary", X1023 + "\r\nnext\r\n", {X1023, "next"}},
    SplitCase{"lone CR at the piece boundary", X1023 + "\rnext", {X1023, "next"}},
    SplitCase{"LF starting a piece", X1024 + "\nnext", {X1024, "next"}},
    SplitCase{"CR ending the file", X1023 + "\r", {X1023}},
    SplitCase{"line longer than a piece", Long + "\r\nz", {Long, "z"}},
    SplitCase{"high bytes", "\xE9t\xE9\r\n\xFF\r\n", {"\xE9t\xE9", "\xFF"}}));

TEST_F(ScriptFilesTest, WrittenLinesReachTheDiskOnlyAtCloseAndReadBackTheSame)
{
    // The literal is split after \x03 because a hexadecimal escape takes in all the hexadecimal
    // digits that follow, and "4c" would become part of it.
    const std::vector<std::string> lines{"first", "", "\xE9t\xE9 \x03" "4colour", std::string(2000, 'q'), "last"};
    ScriptFiles files;
    int h = files.New("out.txt");
    ASSERT_NE(h, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(files.WriteLine(h, int(i), lines[i].c_str()), 1);
    // New has already created the file, but the written lines are still only in memory.
    EXPECT_EQ(OnDisk("out.txt"), "");
    EXPECT_EQ(files.Close(h), 1);
    EXPECT_EQ(files.Close(h), 0);

    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    EXPECT_EQ(OnDisk("out.txt"), expected);
    // The listing also shows that Close leaves no helper file behind.
    EXPECT_EQ(m_home.List("Kestrin/Script files"), std::vector<std::string>{"out.txt"});

    int again = files.Open("out.txt");
    EXPECT_EQ(Lines(files, again), lines);
}

// Files a script keeps beside its own, named as a temporary file could be.
class ScriptFilesNeighbourTest : public ScriptFilesTest,
                                 public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ScriptFilesNeighbourTest, ClosingAFileNeverTouchesTheOthers)
{
    for (const std::string& name : GetParam()) PutOnDisk(name, "the script's own " + name);
    ScriptFiles files;
    const int h = files.New("notes");
    ASSERT_NE(h, 0);
    files.WriteLine(h, 0, "written");
    ASSERT_EQ(files.Close(h), 1);
    EXPECT_EQ(OnDisk("notes"), "written\r\n");
    std::vector<std::string> expected = GetParam();
    expected.push_back("notes");
    // The listing is compared in sorted order, where "notes" comes before "notes.tmp" and capitals
    // before small letters.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_home.List("Kestrin/Script files"), expected);
    for (const std::string& name : GetParam()) EXPECT_EQ(OnDisk(name), "the script's own " + name);
}

INSTANTIATE_TEST_SUITE_P(Names, ScriptFilesNeighbourTest, ::testing::Values(
    std::vector<std::string>{"notes.tmp"}, std::vector<std::string>{"Notes.TMP"},
    std::vector<std::string>{".notes.tmp", "NOTES.tmp", "notes.tmp"}));

TEST_F(ScriptFilesTest, NamesUpToTheLongestAllowedAreWrittenBack)
{
    // 255 bytes is the usual limit for one file name. Adding a suffix such as ".tmp" still fits at
    // 251 but not at 252, so saving must not depend on a longer name being possible.
    for (std::size_t length : {250, 251, 252, 254, 255}) {
        const std::string name(length, 'n');
        ScriptFiles files;
        const int h = files.New(name.c_str());
        ASSERT_NE(h, 0) << length;
        files.WriteLine(h, 0, "line");
        EXPECT_EQ(files.Close(h), 1) << length;
        EXPECT_EQ(OnDisk(name), "line\r\n") << length;
        EXPECT_EQ(files.Delete(name.c_str()), 1);
    }
    EXPECT_TRUE(m_home.List("Kestrin/Script files").empty());
}

TEST_F(ScriptFilesTest, LineRangesAndBadHandles)
{
    ScriptFiles files;
    int h = files.New("f.txt");
    // A line may be written at an index from 0 up to the current count, where the count itself
    // appends. The file is still empty here, so index 1 would leave a gap and is refused.
    EXPECT_EQ(files.WriteLine(h, 1, "past the end"), 0);
    EXPECT_EQ(files.WriteLine(h, -1, "before"), 0);
    EXPECT_EQ(files.WriteLine(h, 0, "a"), 1);
    EXPECT_EQ(files.WriteLine(h, 1, "b"), 1);
    EXPECT_EQ(files.WriteLine(h, 0, "A"), 1);  // replaces
    EXPECT_EQ(Lines(files, h), (std::vector<std::string>{"A", "b"}));
    // Out of range gives the same empty text as a blank line; NumLines is what tells them apart.
    EXPECT_EQ(files.ReadLine(h, -1), "");
    EXPECT_EQ(files.ReadLine(h, 2), "");

    const int notOpen = h + 1;
    EXPECT_EQ(files.WriteLine(notOpen, 0, "x"), 0);
    EXPECT_EQ(files.ReadLine(notOpen, 0), "");
    EXPECT_EQ(files.NumLines(notOpen), 0);
    EXPECT_EQ(files.Close(notOpen), 0);
    EXPECT_EQ(files.Close(0), 0);
}

TEST_F(ScriptFilesTest, FailedCloseKeepsTheHandleAndItsLines)
{
    ScriptFiles files;
    int h = files.New("f.txt");
    files.WriteLine(h, 0, "kept");
    // With the folder gone Close cannot write, and it does not create the folder again. The handle
    // stays valid, so the same call succeeds once the folder is back.
    std::filesystem::remove_all(m_home / "Kestrin/Script files");
    EXPECT_EQ(files.Close(h), 0);
    EXPECT_EQ(files.NumLines(h), 1);
    m_home.MakeFolder("Kestrin/Script files");
    EXPECT_EQ(files.Close(h), 1);
    EXPECT_EQ(OnDisk("f.txt"), "kept\r\n");
}

TEST_F(ScriptFilesTest, CloseReplacesLongerOldContents)
{
    PutOnDisk("f.txt", "one\r\ntwo\r\nthree\r\n");
    ScriptFiles files;
    int h = files.Open("f.txt");
    // The new contents are 15 bytes against 17 before, so writing over the old file without
    // shortening it would leave two stray bytes at the end.
    files.WriteLine(h, 0, "1");
    EXPECT_EQ(files.Close(h), 1);
    EXPECT_EQ(OnDisk("f.txt"), "1\r\ntwo\r\nthree\r\n");
}

TEST_F(ScriptFilesTest, RenameAndDelete)
{
    ScriptFiles files;
    PutOnDisk("a.txt", "a\r\n");
    PutOnDisk("b.txt", "b\r\n");
    EXPECT_EQ(files.Rename("a.txt", "b.txt"), 0);  // never over another file
    EXPECT_EQ(files.Rename("missing.txt", "c.txt"), 0);
    EXPECT_EQ(files.Rename("a.txt", "c.txt"), 1);
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_EQ(OnDisk("c.txt"), "a\r\n");
    EXPECT_EQ(files.Delete("c.txt"), 1);
    EXPECT_EQ(files.Delete("c.txt"), 0);
    EXPECT_FALSE(Exists("c.txt"));
}

TEST_F(ScriptFilesTest, RenamingToAnotherCaseOfItsOwnName)
{
    ScriptFiles files;
    PutOnDisk("notes", "n\r\n");
    // On a case-insensitive lookup the target name finds the file itself, which must not be
    // refused as another file in the way.
    EXPECT_EQ(files.Rename("notes", "NOTES"), 1);
    EXPECT_EQ(m_home.List("Kestrin/Script files"), std::vector<std::string>{"NOTES"});
    // The source is found although the disk now has it as "NOTES".
    EXPECT_EQ(files.Rename("notes", "Notes"), 1);
    EXPECT_EQ(m_home.List("Kestrin/Script files"), std::vector<std::string>{"Notes"});
    EXPECT_EQ(OnDisk("Notes"), "n\r\n");
}

TEST_F(ScriptFilesTest, OpenFileThatWasRenamedIsWrittenToItsOldPath)
{
    ScriptFiles files;
    PutOnDisk("a.txt", "a\r\n");
    int h = files.Open("a.txt");
    EXPECT_EQ(files.Rename("a.txt", "b.txt"), 1);
    // The handle keeps its lines and the path it was opened with, so Close makes "a.txt" anew with
    // both lines and leaves the renamed file alone.
    files.WriteLine(h, 1, "more");
    EXPECT_EQ(files.Close(h), 1);
    EXPECT_EQ(OnDisk("a.txt"), "a\r\nmore\r\n");
    EXPECT_EQ(OnDisk("b.txt"), "a\r\n");
}

TEST_F(ScriptFilesTest, DestructionWritesBackEveryOpenFile)
{
    {
        ScriptFiles files;
        int a = files.New("a.txt");
        int b = files.New("b.txt");
        files.WriteLine(a, 0, "alpha");
        files.WriteLine(b, 0, "beta");
        files.WriteLine(b, 1, "gamma");
    }
    EXPECT_EQ(OnDisk("a.txt"), "alpha\r\n");
    EXPECT_EQ(OnDisk("b.txt"), "beta\r\ngamma\r\n");
}

TEST_F(ScriptFilesTest, FilesOpenAtExitAreWrittenLastOpenedFirst)
{
    {
        ScriptFiles files;
        const int first = files.New("f.txt");
        // Each handle has its own copy of the lines, even for the same file.
        const int second = files.Open("f.txt");
        const int third = files.Open("f.txt");
        files.WriteLine(first, 0, "first");
        files.WriteLine(second, 0, "second");
        files.WriteLine(third, 0, "third");
    }
    // "third" is written first, then "second", then "first", and the last write stays.
    EXPECT_EQ(OnDisk("f.txt"), "first\r\n");
}

}  // namespace
