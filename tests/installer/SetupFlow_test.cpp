// The installation flow with scripted answers: a fresh install, an existing folder, an install
// over an earlier copy, a declined menu entry, a retry answered No, and the installer killed at
// several points of extraction. HOME is a temporary folder with no XDG variables.
#include "PayloadWriter.h"
#include "SetupFlow.h"

#include "base/Registry.h"
#include "base/RegistryStore.h"
#include "ui/MessageBox.h"

#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Version stands before the "!" line and the plug-in values behind it. A fresh install should
// store both parts, an install over an earlier copy the first one alone.
const std::string kSettings =
    "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\r\n\"Version\"=\"1.5\"\r\n!\r\n"
    "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\SC Plug-ins]\r\n\"Count\"=dword:00000001\r\n"
    "\"00000000\"=\"Plug-ins\\fractal.so\"\r\n";

// One file of the payload; folder is relative to the installation folder, with backslashes between
// its levels, and "" for the top.
struct Packed {
    const char* name;
    const char* folder;
    std::string data;
};

// The edition is written into the data of each file but Kestrin.reg, so old and new content can be
// told apart. The order matters: the kill points below name files by their index, and the loop
// that compares old with new relies on Kestrin.reg being last.
std::vector<Packed> Files(const std::string& edition)
{
    return {{"kestrin", "", "program " + edition + std::string(100000, 'p')},
            {"MajorChannels.dat", "", "channels " + edition},
            {"Welcome.txt", "Tutorial\\IRC", "welcome " + edition},
            {"fractal.so", "Plug-ins", "plug-in " + edition + std::string(50000, 'f')},
            {"Kestrin.reg", "", kSettings}};
}

// Where the file lands below the installation folder.
std::string PathOf(const Packed& f)
{
    // "Tutorial\IRC" and Welcome.txt give Tutorial/IRC/Welcome.txt; an empty folder adds no
    // separator, so kestrin stays kestrin.
    std::string path = std::string(f.folder) + (*f.folder ? "\\" : "") + f.name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Gives a number as decimal text, so dword:00000001 reads as "1" and both kinds can be compared as
// strings. A missing key or value is nullopt.
std::optional<std::string> Value(HKEY root, const char* path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char data[2048] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the string even if
    // the stored data has no closing zero.
    DWORD size = sizeof data - 1, type = 0;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data)) : std::string(data);
}

// Points HOME at the temporary folder and puts a good installer of the "new" edition there. Tests
// line up their answers in a HeadlessBoxes before they call Install, since the flow asks its
// questions during that call.
class SetupFlowTest : public ::testing::Test {
protected:
    SetupFlowTest()
    {
        savedHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", dir.Path().c_str(), 1);
        // With these unset, the data folder falls back to .local/share below HOME, which is where
        // Folder() and the menu entry's path expect it.
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        MakeInstaller("new");
    }
    ~SetupFlowTest() override { setenv("HOME", savedHome.c_str(), 1); }

    // A void function of its own because ASSERT_TRUE returns from the function it stands in, which
    // a constructor does not allow.
    void MakeInstaller(const std::string& edition, bool damaged = false)
    {
        PayloadWriter writer("setup program\n");
        for (const Packed& f : Files(edition))
            ASSERT_TRUE(writer.Add({f.name, f.folder, f.data}));
        std::string installer;
        ASSERT_TRUE(writer.Finish(installer));
        // The program text takes the first 14 bytes, so byte 100 is well past it. The directory
        // must stay readable, because Install expects to read it before the flow starts.
        if (damaged)
            installer[100] = char(installer[100] ^ 0x5A);  // inside the first stream
        dir.Write("kestrin-setup", installer);
    }

    // Reads the directory from disk on each call, so it sees the installer that MakeInstaller
    // wrote last. The tests expect 0 for a finished install, 1 when the user gives up after an
    // error, and -1 when the folder is refused and should be chosen again.
    int Install(const std::string& typed, bool fresh, SetupFlow::Observer* observer = nullptr)
    {
        PayloadDirectory directory;
        EXPECT_TRUE(directory.Read(dir / "kestrin-setup"));
        SetupFlow flow(dir / "kestrin-setup", directory, nullptr, observer);
        return flow.Install(typed, fresh);
    }

    // Has no trailing slash, unlike what DefaultFolder and FindExisting return, hence the + "/" in
    // the comparisons.
    std::string Folder() const { return dir / ".local/share/kestrin"; }
    // An empty result means that no uninstall entry was made, which the tests take as the sign
    // that nothing is claimed to be installed.
    std::string Uninstall() const
    {
        return Value(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey, "UninstallString").value_or("");
    }

    TempDir dir;
    TempConfig config;
    std::string savedHome;
};

TEST_F(SetupFlowTest, AFreshInstallPutsEverythingInPlace)
{
    EXPECT_EQ(SetupFlow::DefaultFolder(), Folder() + "/");
    EXPECT_EQ(SetupFlow::FindExisting(), "");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);  // menu entry
    boxes.ExpectBox(IDNO);   // run it now
    ASSERT_EQ(Install(SetupFlow::DefaultFolder(), true), 0);

    for (const Packed& f : Files("new")) {
        const std::string path = PathOf(f);
        if (std::string(f.name) != "Kestrin.reg")
            EXPECT_EQ(dir.Read(".local/share/kestrin/" + path), f.data) << path;
    }
    // The settings file does not stay in the folder, although Installed.list below still names it.
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/Kestrin.reg"));
    // Apart from Plug-ins and Tutorial/IRC, no payload file goes into these folders, so the flow
    // has to make them itself.
    for (const char* sub : {"Sound", "Downloaded files", "Plug-ins", "Script files", "Logs", "Schemes", "Scripts",
                            "Tutorial/IRC", "Tutorial/Kestrin", "Tutorial/Changing"})
        EXPECT_TRUE(dir.Exists(".local/share/kestrin/" + std::string(sub))) << sub;
    struct stat st;
    ASSERT_EQ(stat((Folder() + "/kestrin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(stat((Folder() + "/Plug-ins/fractal.so").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // Settings: all of the file on a fresh install.
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc", "Version"), "1.5");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\SC Plug-ins", "00000000"), "Plug-ins\\fractal.so");

    const std::string entry = dir.Read(".local/share/applications/kestrin.desktop");
    // The command is quoted and the folder in Path= is not. The line break in the searched text
    // makes sure that nothing follows the value.
    EXPECT_NE(entry.find("Exec=\"" + Folder() + "/kestrin\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Path=" + Folder() + "\n"), std::string::npos) << entry;
    EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey, "DisplayName"), "Orvanne Kestrin 1.5");
    // Behind the blank come seven parts split by commas: the folder, the settings key, the
    // uninstall key, two empty ones, the menu entry's file and a last empty one. The / of TempDir
    // binds tighter than +, so the path is joined before it is added to the text.
    EXPECT_EQ(Uninstall(), Folder() + "/kestrin-uninstall " + Folder() +
                               ",Software\\Orvanne\\Kestrin,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                               "Plumwick 1.0,,," + dir / ".local/share/applications/kestrin.desktop,");
    // Lists the files in payload order, one to a line, with the folder still written in
    // backslashes.
    EXPECT_EQ(dir.Read(".local/share/kestrin/Installed.list"),
              "kestrin\nMajorChannels.dat\nTutorial\\IRC\\Welcome.txt\nPlug-ins\\fractal.so\nKestrin.reg\n");

    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Add to Programs menu?");
    EXPECT_EQ(shown[1].caption, "Installation complete");
    // The closing text depends on the first answer: it points to the applications menu here, and
    // to the folder itself when the menu entry was declined.
    EXPECT_NE(shown[1].text.str().find("from the applications menu"), std::string::npos);
    EXPECT_NE(shown[1].text.str().find("kestrin-uninstall"), std::string::npos);

    // The next run finds it, by the default folder.
    EXPECT_EQ(SetupFlow::FindExisting(), Folder() + "/");
}

TEST_F(SetupFlowTest, AnExistingFolderOnAFreshInstallAsksFirst)
{
    dir.MakeFolder("Chosen");
    dir.Write("Chosen/mine.txt", "the user's");
    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDNO);  // folder already exists: No
        // Answering No must leave the folder as it was; the listing below would show any file or
        // subfolder made before the question.
        EXPECT_EQ(Install(dir / "Chosen/", true), -1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Folder already exists");
        EXPECT_EQ(dir.List("Chosen"), (std::vector<std::string>{"mine.txt"}));
    }
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);  // folder already exists: Yes
    boxes.ExpectBox(IDNO);   // no menu entry
    boxes.ExpectBox(IDNO);   // not now
    // A typed trailing slash goes, and "~" is the home folder.
    EXPECT_EQ(Install("~/Chosen/", true), 0);
    EXPECT_EQ(dir.Read("Chosen/mine.txt"), "the user's");
    EXPECT_EQ(dir.Read("Chosen/Tutorial/IRC/Welcome.txt"), "welcome new");
    // Declined menu entry: the link part is empty, so the value ends in four commas.
    EXPECT_TRUE(Uninstall().ends_with("Plumwick 1.0,,,,")) << Uninstall();
    // Cuts at the first blank, which works as long as the temporary folder's own path has none.
    EXPECT_EQ(Uninstall().substr(0, Uninstall().find(' ')), dir / "Chosen/kestrin-uninstall");
    EXPECT_FALSE(dir.Exists(".local/share/applications/kestrin.desktop"));
    EXPECT_NE(boxes.Shown().back().text.str().find("opening the " + dir / "Chosen" + " folder"), std::string::npos);
    // Found again through the uninstall entry's folder.
    EXPECT_EQ(SetupFlow::FindExisting(), dir / "Chosen/");
}

TEST_F(SetupFlowTest, OverAnEarlierCopyTheSettingsStopAtTheBangLine)
{
    dir.MakeFolder(".local");
    dir.MakeFolder(".local/share");
    dir.MakeFolder(".local/share/kestrin");
    dir.Write(".local/share/kestrin/MajorChannels.dat", "old");
    dir.Write(".local/share/kestrin/Logs.txt", "the user's log");
    // There is no uninstall entry yet, so the copy has to be found by looking in the default
    // folder.
    ASSERT_EQ(SetupFlow::FindExisting(), Folder() + "/");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);  // folder already exists
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDNO);
    // fresh is false here, yet the question about the existing folder still comes first.
    ASSERT_EQ(Install(Folder() + "/", false), 0);
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc", "Version"), "1.5");
    // Count stands behind the "!" line, so it must be missing, while Version from before the line
    // has arrived.
    EXPECT_EQ(Value(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\SC Plug-ins", "Count"), std::nullopt);
    EXPECT_EQ(dir.Read(".local/share/kestrin/MajorChannels.dat"), "channels new");
    // Not a payload file, so it has to survive the install although the folder is reused.
    EXPECT_EQ(dir.Read(".local/share/kestrin/Logs.txt"), "the user's log");
}

TEST_F(SetupFlowTest, ARetryAnsweredNoEndsWithNothingClaimed)
{
    MakeInstaller("new", true);
    HeadlessBoxes boxes;
    // Trying again reads the same damaged bytes and fails the same way, so a second box follows
    // and its No ends the install with 1.
    boxes.ExpectBox(IDYES);  // try again
    boxes.ExpectBox(IDNO);   // give up
    EXPECT_EQ(Install(SetupFlow::DefaultFolder(), true), 1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "File extraction error");
    EXPECT_NE(boxes.Shown()[0].text.str().find("problem decompressing a file"), std::string::npos);
    // The damage is in the first file, so not even the program may be there.
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/kestrin"));
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/Installed.list"));
    EXPECT_EQ(Uninstall(), "");
    EXPECT_EQ(SetupFlow::FindExisting(), "");
}

TEST_F(SetupFlowTest, FoldersThatCannotBeUsedAreRefusedAndTheFieldComesBack)
{
    // A regular file, so that the path file/kestrin in the list below cannot be made into a
    // folder.
    dir.Write("file", "x");
    // A backslash would be taken as a folder separator when the settings file is read back.
    const std::vector<std::string> bad = {"relative/kestrin", "", "/", dir / "file/kestrin",
                                          "/" + std::string(5000, 'a'), dir / "back\\slash"};
    // Also in the list are a path not starting at the root, an empty one, the root itself and a
    // name of 5000 characters, longer than Linux file systems take. Each must bring up one box and
    // -1, before any other question is asked.
    for (const std::string& typed : bad) {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDOK);
        EXPECT_EQ(Install(typed, true), -1) << typed;
        ASSERT_EQ(boxes.Shown().size(), 1u) << typed;
        EXPECT_EQ(boxes.Shown()[0].caption, "Invalid folder") << typed;
    }
    EXPECT_FALSE(dir.Exists("back\\slash"));
}

TEST(SetupProgressTest, TheBandIsRightForLargePayloads)
{
    // The full band is 292 wide and the result is cut down to a whole number: 8,000,000 * 292 /
    // 10,000,000 is 233.6 and gives 233. That product, 2,336,000,000, no longer fits a signed
    // 32-bit int, and the 6,000,000,000 case does not fit 32 bits even before multiplying. A total
    // of 0 counts as finished, and 11 of 10 stops at the full width.
    struct {
        uint64_t done, total;
        int width;
    } cases[] = {
        {0, 10, 0}, {5, 10, 146}, {10, 10, 292}, {8'000'000, 10'000'000, 233},
        {6'000'000'000ull, 12'000'000'000ull, 146}, {0, 0, 292}, {11, 10, 292},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupFlow::ProgressWidth(c.done, c.total), c.width) << c.done << "/" << c.total;
}

// Kills itself at a chosen point of the extraction.
struct Killer : SetupFlow::Observer {
    int box;
    std::size_t entry;
    // Status does not say which file it is about, so this keeps the index of the file being worked
    // on; Extracted moves it on.
    std::size_t current = 0;
    void Status(int which, bool on) override
    {
        // SIGKILL cannot be caught, so no destructor or cleanup runs and the files stay as they
        // are at that moment.
        if (on && which == box && current == entry)
            raise(SIGKILL);
    }
    void Progress(int) override {}
    void Extracted(std::size_t index) override
    {
        current = index + 1;
        // Compares index, not current, which already names the next file.
        if (box == 3 && index == entry)
            raise(SIGKILL);
    }
};

TEST_F(SetupFlowTest, KilledDuringExtractionEachFileIsOldOrNewAndNothingIsClaimed)
{
    // An earlier copy, then the new one killed before reading, before inflating and after
    // writing files at different places of the list.
    {
        HeadlessBoxes boxes;
        MakeInstaller("old");
        boxes.ExpectBox(IDNO);
        boxes.ExpectBox(IDNO);
        ASSERT_EQ(Install(SetupFlow::DefaultFolder(), true), 0);
    }
    // Creates the list if need be, so that the unlink below succeeds either way. The list and the
    // uninstall entry are taken away so that either one found later must come from a killed run.
    dir.Write(".local/share/kestrin/Installed.list", "");
    ASSERT_EQ(unlink((Folder() + "/Installed.list").c_str()), 0);
    RegDeleteKey(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey);
    // The loop below resets the store and reads it from disk again; without this flush the deleted
    // entry could come back.
    RegFlushKey(HKEY_LOCAL_MACHINE);
    MakeInstaller("new");
    // Entry 0 is kestrin, 1 is MajorChannels.dat and 3 is fractal.so, so {2, 1} stops before the
    // second file is inflated. The folder is not put back between rounds, so later ones start from
    // a mix of old and new files.
    const struct {
        int box;
        std::size_t entry;
    } points[] = {{1, 0}, {2, 1}, {3, 0}, {2, 3}, {3, 3}};
    for (const auto& point : points) {
        // The kill has to hit a process of its own, or it would end the test program; the child
        // works on the same folder on disk.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HeadlessBoxes boxes;
            // One answer is enough, because the child should be dead before the next question.
            boxes.ExpectBox(IDYES);  // folder already exists
            Killer killer;
            killer.box = point.box;
            killer.entry = point.entry;
            Install(SetupFlow::DefaultFolder(), false, &killer);
            // Reached only if the kill point was missed, and the exit code then fails the check
            // for SIGKILL. _exit also keeps the child from running the destructors of the fixture
            // it shares with the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << point.box << "/" << point.entry;
        const auto olds = Files("old"), news = Files("new");
        // Stops one short of the end to leave out Kestrin.reg, which is the same in both editions.
        for (std::size_t i = 0; i + 1 < olds.size(); ++i) {
            const std::string path = PathOf(olds[i]);
            const std::string now = dir.Read(".local/share/kestrin/" + path);
            EXPECT_TRUE(now == olds[i].data || now == news[i].data) << path << " is torn";
        }
        EXPECT_FALSE(dir.Exists(".local/share/kestrin/Installed.list"));
        // The parent's store was loaded before the child ran; after the reset Uninstall() shows
        // what the child left on disk.
        RegistryStore::ResetForTests();
        EXPECT_EQ(Uninstall(), "");
    }
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDNO);
    // A normal run over the remains of the killed ones has to finish the job without any repair by
    // hand.
    ASSERT_EQ(Install(SetupFlow::DefaultFolder(), false), 0);
    EXPECT_EQ(dir.Read(".local/share/kestrin/Tutorial/IRC/Welcome.txt"), "welcome new");
    EXPECT_EQ(dir.Read(".local/share/kestrin/kestrin"), Files("new")[0].data);
    EXPECT_TRUE(dir.Exists(".local/share/kestrin/Installed.list"));
    EXPECT_NE(Uninstall(), "");
    // No killed run's temporary file is left.
    for (const char* folder : {"", "/Tutorial/IRC", "/Plug-ins"})
        for (const std::string& name : dir.List(".local/share/kestrin" + std::string(folder)))
            EXPECT_NE(name.front(), '.') << folder << "/" << name;
}

}  // namespace

TEST_F(SetupFlowTest, AFolderWithCharactersTheMenuEntryReservesIsQuotedInIt)
{
    // Unescaped, "$b" and `c` would reach a shell and "%" would be a field code.
    const std::string odd = "/a $b `c` \"d\" 100%";
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);  // menu entry
    boxes.ExpectBox(IDNO);   // run it now
    // The leading slash is dropped because dir / puts in its own.
    ASSERT_EQ(Install(dir / odd.substr(1), true), 0);

    const std::string entry = dir.Read(".local/share/applications/kestrin.desktop");
    // Quoted with \ before " ` $, "%" doubled, then every \ doubled as a desktop string.
    const std::string exec = "Exec=\"" + dir.Path() + "/a \\\\$b \\\\`c\\\\` \\\\\"d\\\\\" 100%%/kestrin\"\n";
    // In the file $b reads \\$b: quoting puts one backslash before the $, and the rule for desktop
    // strings doubles it. The C++ literal needs four for those two.
    EXPECT_NE(entry.find(exec), std::string::npos) << entry;
    // Path= is not a command line, so the quotes, the $ and the single % stand as they are.
    EXPECT_NE(entry.find("Path=" + dir.Path() + "/a $b `c` \"d\" 100%\n"), std::string::npos) << entry;
    // The outside check runs only where the tool is installed; the comparisons above do not depend
    // on it.
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        dir.Write("copy.desktop", entry);
        EXPECT_EQ(std::system(("desktop-file-validate '" + (dir / "copy.desktop") + "'").c_str()), 0) << entry;
    }
}
