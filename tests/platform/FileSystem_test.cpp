/*
 * Drives the Win32-style file calls with client paths, which use backslashes and any letter case,
 * and checks the outcome through the real names on disk. The fixture puts two known files in a
 * temporary folder and makes that folder current, so relative client paths resolve inside it. A
 * failing call is checked by its FALSE result and then by GetLastError, which has to be read
 * before another file call can change it. The tests that touch KESTRIN_HOME or TMPDIR alter the
 * whole process, so they put the old value back at the end.
 */
#include "base/FileSystem.h"
#include "base/LastError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so files moved or deleted by one test are
// back for the next.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is spelled Files on disk while the tests ask for files or FILES, so a lookup
        // that respects case would fail.
        dir.Write("Files/Old.txt", "old contents");
        dir.Write("Files/Other.txt", "other contents");
        dir.MakeCurrent();
    }
    TempDir dir;
};

}  // namespace

TEST_F(FileSystemTest, CreateDirectoryFollowsExistingFoldersAndRefusesWhatItCannotMake)
{
    // FILES has to match the existing Files, while the new last component keeps the spelling and
    // the space it was given.
    EXPECT_TRUE(CreateDirectory("FILES\\New Folder", nullptr));
    EXPECT_TRUE(dir.Exists("Files/New Folder"));

    // Clearing the error first proves that the code read below was set by the failing call and not
    // left from earlier.
    SetLastError(0);
    EXPECT_FALSE(CreateDirectory("files\\new folder", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Only the last component may be created; a missing parent is an error and is not made on the
    // way.
    EXPECT_FALSE(CreateDirectory("no such\\child", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesOnly)
{
    EXPECT_TRUE(DeleteFile("files\\OLD.TXT"));
    EXPECT_FALSE(dir.Exists("Files/Old.txt"));

    // The two codes differ by what is missing: the file in an existing folder, or the folder
    // itself.
    EXPECT_FALSE(DeleteFile("files\\old.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile("gone\\old.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_FALSE(DeleteFile("files"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(dir.Exists("Files/Other.txt"));
}

TEST_F(FileSystemTest, MoveFileNeverReplacesATarget)
{
    EXPECT_TRUE(MoveFile("files\\old.txt", "FILES\\Moved.txt"));
    EXPECT_EQ(dir.Read("Files/Moved.txt"), "old contents");
    EXPECT_FALSE(dir.Exists("Files/Old.txt"));

    // A plain POSIX rename replaces its target silently, so both contents are read back to show
    // that neither file was touched.
    EXPECT_FALSE(MoveFile("files\\moved.txt", "files\\other.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(dir.Read("Files/Moved.txt"), "old contents");
    EXPECT_EQ(dir.Read("Files/Other.txt"), "other contents");

    EXPECT_FALSE(MoveFile("files\\missing.txt", "files\\x.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFile("files\\moved.txt", "nowhere\\x.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(dir.Read("Files/Moved.txt"), "old contents");
}

TEST_F(FileSystemTest, MoveFileExReplacesTheTargetWhenAsked)
{
    // The result is looked up under Other.txt, the spelling already on disk, not under the
    // OTHER.TXT of the call.
    EXPECT_TRUE(MoveFileEx("files\\old.txt", "files\\OTHER.TXT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir.Read("Files/Other.txt"), "old contents");
    EXPECT_FALSE(dir.Exists("Files/Old.txt"));

    // A missing source has to be noticed before the target is given up, or Other.txt would be
    // lost.
    EXPECT_FALSE(MoveFileEx("files\\missing.txt", "files\\other.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(dir.Read("Files/Other.txt"), "old contents");
}

TEST_F(FileSystemTest, MovingToAnotherCaseOfItsOwnNameChangesTheCase)
{
    // Source and target resolve to the same file here, so the rule against existing targets must
    // not apply.
    EXPECT_TRUE(MoveFile("files\\old.txt", "FILES\\OLD.TXT"));
    EXPECT_EQ(dir.List("Files"), (std::vector<std::string>{"OLD.TXT", "Other.txt"}));
    EXPECT_TRUE(MoveFileEx("files\\old.txt", "files\\old.txt", MOVEFILE_REPLACE_EXISTING));
    // The list is in byte order, where capitals come first: Other.txt now precedes old.txt, though
    // OLD.TXT preceded it above.
    EXPECT_EQ(dir.List("Files"), (std::vector<std::string>{"Other.txt", "old.txt"}));
    EXPECT_EQ(dir.Read("Files/old.txt"), "old contents");
    // Another file that matches the new name without regard to case is still never replaced.
    EXPECT_FALSE(MoveFile("files\\old.txt", "files\\OTHER.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(dir.Read("Files/Other.txt"), "other contents");
}

TEST_F(FileSystemTest, CopyFileReplacesOnlyWhenAllowed)
{
    // TRUE in the last argument means fail if the target exists; FALSE allows replacing it.
    EXPECT_TRUE(CopyFile("files\\old.txt", "files\\Copy.txt", TRUE));
    EXPECT_EQ(dir.Read("Files/Copy.txt"), "old contents");
    EXPECT_EQ(dir.Read("Files/Old.txt"), "old contents");

    // An existing target gives ERROR_FILE_EXISTS here, while MoveFile reports ERROR_ALREADY_EXISTS
    // for the same situation.
    EXPECT_FALSE(CopyFile("files\\other.txt", "files\\copy.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(dir.Read("Files/Copy.txt"), "old contents");

    EXPECT_TRUE(CopyFile("files\\other.txt", "files\\copy.txt", FALSE));
    EXPECT_EQ(dir.Read("Files/Copy.txt"), "other contents");

    EXPECT_FALSE(CopyFile("files\\missing.txt", "files\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(dir.Exists("Files/x.txt"));
    EXPECT_FALSE(CopyFile("files\\old.txt", "nowhere\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystemTest, AttributesTellFoldersFromFiles)
{
    EXPECT_EQ(GetFileAttributes("FILES"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributes("files\\old.txt"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("files\\missing.txt"), DWORD(INVALID_FILE_ATTRIBUTES));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    if (geteuid() != 0) {  // root may write anything
        // Mode 0444 has no write bit for anyone, and READONLY then stands in place of NORMAL
        // instead of being added to it.
        chmod((dir / "Files/Old.txt").c_str(), 0444);
        EXPECT_EQ(GetFileAttributes("files\\old.txt"), DWORD(FILE_ATTRIBUTE_READONLY));
    }
}

TEST_F(FileSystemTest, CurrentDirectoryTakesClientPathsAndReportsTheSizeNeeded)
{
    // Mixes a drive letter, the forward slashes of the real path, a backslash and the wrong case
    // in one client path.
    const std::string client = "c:" + dir.Path() + "\\FILES";
    ASSERT_TRUE(SetCurrentDirectory(client.c_str()));
    const std::string want = dir / "Files";

    char buffer[4096];
    // On success the result is the length without the terminating null.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), DWORD(want.size()));
    EXPECT_EQ(std::string(buffer), want);

    char tiny[4] = "abc";
    // When the buffer is too small the result is the size needed, null included, so it is one more
    // than above, and the buffer stays as it was.
    EXPECT_EQ(GetCurrentDirectory(sizeof tiny, tiny), DWORD(want.size() + 1));
    EXPECT_STREQ(tiny, "abc");

    EXPECT_FALSE(SetCurrentDirectory("no such folder"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), DWORD(want.size()));
}

TEST(ProgramFolder, IsKestrinHomeWhenSetElseTheExecutablesFolder)
{
    const char* saved = std::getenv("KESTRIN_HOME");
    // The value is copied because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    const std::string previous = saved ? saved : "";

    setenv("KESTRIN_HOME", "/opt/kestrin-home//", 1);
    EXPECT_EQ(GetProgramFolder(), "/opt/kestrin-home");

    unsetenv("KESTRIN_HOME");
    char exe[4096];
    // readlink does not add a terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(length, 0);
    std::string folder(exe, std::size_t(length));
    folder.resize(folder.rfind('/'));
    EXPECT_EQ(GetProgramFolder(), folder.c_str());

    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (saved) setenv("KESTRIN_HOME", previous.c_str(), 1);
}

TEST_F(FileSystemTest, PrivateTempFoldersAreNewAndOnlyOurs)
{
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", dir.Path().c_str(), 1);
    CString first, second;
    ASSERT_TRUE(CreatePrivateTempFolder(first));
    ASSERT_TRUE(CreatePrivateTempFolder(second));
    EXPECT_NE(first, second);
    struct stat st;
    ASSERT_EQ(stat(first, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(std::string(first.c_str()).rfind(dir.Path() + "/", 0), 0u) << first;

    // A TMPDIR that does not exist makes the call fail; it does not fall back to another folder.
    setenv("TMPDIR", (dir / "missing").c_str(), 1);
    CString none;
    EXPECT_FALSE(CreatePrivateTempFolder(none));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
