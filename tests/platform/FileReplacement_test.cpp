// Replacing a whole file: the new contents arrive whole or not at all, and no other file (another
// program's, another writer's, one named like a temporary file) is ever opened, changed or removed.
#include "base/FileReplacement.h"
#include "base/LastError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class FileReplacementTest : public ::testing::Test {
protected:
    // Names passed to Replace and Begin are relative, so the temporary folder has to be current
    // before a test body runs.
    FileReplacementTest() { dir.MakeCurrent(); }
    TempDir dir;
};

TEST_F(FileReplacementTest, ReplacesTheFileAndTouchesNoOther)
{
    // Names a temporary file could have had: a script's own files, another program's.
    const std::vector<std::string> others = {".notes.tmp", "NOTES.tmp", "Notes.TMP", "notes.tmp", "notes~"};
    dir.Write("notes", "old");
    for (const std::string& name : others) dir.Write(name, "keep " + name);

    // The target is found without regard to case, as every file call finds it.
    const std::string text = "new contents\r\n";
    // Asked for as "NOTES", the contents must land in the existing "notes". The listing below
    // would show a second file if the name were taken literally.
    ASSERT_TRUE(FileReplacement::Replace("NOTES", text.data(), text.size()));
    EXPECT_EQ(dir.Read("notes"), text);
    for (const std::string& name : others) EXPECT_EQ(dir.Read(name), "keep " + name);
    std::vector<std::string> expected = others;
    expected.push_back("notes");
    std::sort(expected.begin(), expected.end());
    // Comparing the complete listing catches both a temporary file left behind and a neighbour
    // that was removed.
    EXPECT_EQ(dir.List(), expected);
}

TEST_F(FileReplacementTest, NamesUpToTheLongestTheSystemAllowsCanBeReplaced)
{
    // Temporary names such as the one in the leftovers test add eight characters to the target's:
    // two dots and six letters or digits. A name of 247 gives 255, the usual limit for a file
    // name, while 248 would give 256, so longer targets need a temporary name that does not simply
    // grow with them.
    for (std::size_t length : {1, 200, 247, 248, 252, 255}) {
        const std::string name(length, 'n');
        dir.Write(name, "old");
        ASSERT_TRUE(FileReplacement::Replace(name.c_str(), "new", 3)) << length << ": " << GetErrorText(GetLastError());
        EXPECT_EQ(dir.Read(name), "new") << length;
        EXPECT_EQ(dir.List(), std::vector<std::string>{name}) << length;
        // Removed so that the next length again finds a folder with one file in it.
        std::remove(name.c_str());
    }
}

TEST_F(FileReplacementTest, AFileKeepsItsPermissionsAndANewOneGetsTheModeGiven)
{
    const auto modeOf = [&](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat((dir / name).c_str(), &info), 0);
        // Keeps the permission, set-id and sticky bits and drops the file type, so the result
        // compares directly with a chmod mode.
        return info.st_mode & 07777;
    };
    for (mode_t mode : {0600, 0640, 0604}) {
        dir.Write("private", "old");
        ASSERT_EQ(chmod((dir / "private").c_str(), mode), 0);
        // No mode is passed, so the one read back must come from the old file.
        ASSERT_TRUE(FileReplacement::Replace("private", "new", 3));
        EXPECT_EQ(modeOf("private"), mode) << std::oct << mode;
    }
    FileReplacement file;
    ASSERT_TRUE(file.Begin("fresh", 0600));
    // Nothing is written between Begin and Commit: a new file may be empty and still gets its
    // mode.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(modeOf("fresh"), 0600u);
}

TEST_F(FileReplacementTest, TwoWritersAtOnceEachLeaveAWholeFile)
{
    dir.Write("settings.reg", "old");
    const std::string first(100000, 'a'), second(100000, 'b');
    FileReplacement a, b;
    ASSERT_TRUE(a.Begin("settings.reg"));
    ASSERT_TRUE(b.Begin("settings.reg"));
    // Writer a stops after 50000 bytes while b writes and commits in full. Each writer has its own
    // temporary file, so a can add its other half afterwards, and its later commit replaces b's
    // file whole.
    ASSERT_TRUE(a.Write(first.data(), first.size() / 2));
    ASSERT_TRUE(b.Write(second.data(), second.size()));
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(dir.Read("settings.reg"), second);
    ASSERT_TRUE(a.Write(first.data() + first.size() / 2, first.size() - first.size() / 2));
    ASSERT_TRUE(a.Commit());
    EXPECT_EQ(dir.Read("settings.reg"), first);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"settings.reg"});
}

TEST_F(FileReplacementTest, TwoProcessesReplacingOneFileNeverMixTheirContents)
{
    dir.Write("settings.reg", "");
    const std::string path = dir / "settings.reg";
    std::vector<pid_t> children;
    for (char letter : {'a', 'b'}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child writes 300000 copies of its own letter, 100 times over, so any mix or cut
            // of the two shows up as a text that matches neither.
            const std::string text(300000, letter);
            for (int i = 0; i < 100; ++i) {
                FileReplacement file;
                if (!file.BeginNative(path) || !file.Write(text.data(), text.size()) || !file.Commit()) _exit(1);
            }
            // _exit skips the destructors and exit handlers inherited through fork. Returning
            // instead would let the child carry on with the rest of the test run.
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = -1;
        // Both children must have ended before the file is read. Which of them committed last is
        // open, so either full text is accepted below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = dir.Read("settings.reg");
    EXPECT_TRUE(text == std::string(300000, 'a') || text == std::string(300000, 'b'))
        << text.size() << " bytes, " << std::count(text.begin(), text.end(), 'a') << " of them a";
    EXPECT_EQ(dir.List(), std::vector<std::string>{"settings.reg"});
}

TEST_F(FileReplacementTest, AFailureKeepsTheOldFileAndLeavesNothingBehind)
{
    dir.Write("kept", "old");
    {
        // Leaves scope without Commit, so the destructor has to discard the temporary file and
        // leave the target alone.
        FileReplacement unfinished;
        ASSERT_TRUE(unfinished.Begin("kept"));
        ASSERT_TRUE(unfinished.Write("new", 3));
    }
    EXPECT_EQ(dir.Read("kept"), "old");

    // A folder where the file should go: the rename fails.
    dir.MakeFolder("folder");
    EXPECT_FALSE(FileReplacement::Replace("folder", "new", 3));
    EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder", "kept"}));
    // The new contents must not end up inside the folder that has the target's name either.
    EXPECT_TRUE(dir.List("folder").empty());

    EXPECT_FALSE(FileReplacement::Replace("no such folder\\file", "new", 3));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder", "kept"}));
}

TEST_F(FileReplacementTest, LeftoversAreOnlyTheTemporaryNamesOfThatFile)
{
    // A killed writer's temporary file, and names that are not one of this file's.
    dir.Write(".settings.reg.Ab3xYz", "half written");
    // Near misses: five characters or seven instead of six, a dash among them, another target's
    // name, the target itself, and a name without the leading dot.
    const std::vector<std::string> kept = {".settings.reg.Ab3xY", ".settings.reg.Ab3xYz1", ".settings.reg.Ab-xYz",
                                           ".other.reg.Ab3xYz",   "settings.reg",          "settings.reg.Ab3xYz"};
    for (const std::string& name : kept) dir.Write(name, "someone's");
    // "Folder" has six letters and so fits the name pattern, but a folder is not a leftover file
    // and must stay.
    dir.MakeFolder(".settings.reg.Folder");

    EXPECT_EQ(FileReplacement::RemoveLeftovers(dir / "settings.reg"), 1);
    std::vector<std::string> expected = kept;
    expected.push_back(".settings.reg.Folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.List(), expected);
    EXPECT_EQ(FileReplacement::RemoveLeftovers(dir / "missing folder/settings.reg"), 0);
}

TEST_F(FileReplacementTest, TheNewFileHasTheModeAsked)
{
    // The umask is fixed so that the 0644 expected of "shared" does not depend on the environment.
    // The 0600 asked for "private" has no bits that 022 would clear.
    const mode_t mask = umask(022);
    FileReplacement file;
    ASSERT_TRUE(file.BeginNative(dir / "private", 0600));
    ASSERT_TRUE(file.Write("secret", 6));
    ASSERT_TRUE(file.Commit());
    ASSERT_TRUE(FileReplacement::Replace("shared", "open", 4));
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat((dir / "private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir / "shared").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace

// In an open folder: a symbolic link of the target's name is replaced, never written through, a
// name with a separator is refused, and keepMode FALSE gives the mode asked over the old file's.
TEST_F(FileReplacementTest, InAnOpenFolderALinkIsReplacedAndNeverFollowed)
{
    dir.MakeFolder("into");
    dir.Write("outside", "theirs");
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "into/kestrin").c_str()), 0);
    dir.Write("into/notes", "old");
    // Starts at 0600, unlike the 0644 asked for below, so that a mode carried over from the old
    // file would be noticed.
    ASSERT_EQ(chmod((dir / "into/notes").c_str(), 0600), 0);
    const int folder = open((dir / "into").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);

    FileReplacement file;
    ASSERT_TRUE(file.BeginAt(folder, "kestrin", 0755, FALSE));
    ASSERT_TRUE(file.Write("program", 7));
    ASSERT_TRUE(file.Commit());
    // The same object can begin again once its last replacement is committed.
    ASSERT_TRUE(file.BeginAt(folder, "notes", 0644, FALSE));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    // None of these is a plain name inside the folder: they are empty, stand for the folder or its
    // parent, or contain a separator.
    for (const char* bad : {"", ".", "..", "a/b", "../outside"}) EXPECT_FALSE(file.BeginAt(folder, bad, 0644)) << bad;
    close(folder);

    EXPECT_EQ(dir.Read("outside"), "theirs");
    EXPECT_EQ(dir.Read("into/kestrin"), "program");
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat((dir / "into/kestrin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(stat((dir / "into/notes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(dir.List("into"), (std::vector<std::string>{"kestrin", "notes"}));
}

TEST_F(FileReplacementTest, LeftoversInAnOpenFolderGoAndTheFolderStaysUsable)
{
    dir.MakeFolder("into");
    dir.Write("into/.kestrin.Ab3xYz", "half");
    dir.Write("into/.kestrin.Ab3xY", "someone's");
    const int folder = open((dir / "into").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(FileReplacement::RemoveLeftoversAt(folder, "kestrin"), 1);
    // The second call finds nothing left. It uses the same descriptor, as does BeginAt after it,
    // so the cleanup may neither close it nor leave it unusable.
    EXPECT_EQ(FileReplacement::RemoveLeftoversAt(folder, "kestrin"), 0);
    FileReplacement file;
    EXPECT_TRUE(file.BeginAt(folder, "kestrin", 0644) && file.Write("x", 1) && file.Commit());
    close(folder);
    EXPECT_EQ(dir.List("into"), (std::vector<std::string>{".kestrin.Ab3xY", "kestrin"}));
}
