// The uninstaller after a real installation by the setup flow, with scripted answers: No keeps
// the user's files and settings, Yes removes them; either way the program files, the menu
// entry, its icon and the uninstall entry go. A changed list or entry removes nothing that is
// not Kestrin's.
#include "PayloadWriter.h"
#include "SetupFlow.h"
#include "Uninstall.h"

#include "base/Registry.h"
#include "ui/MessageBox.h"

#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

// Any failure of the read-only open counts as absent, so a key that exists but can't be read also
// gives false. The handle is closed again before returning, so the check leaves nothing open that
// could hold the key.
bool HasKey(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Each test starts from a real installation under a temporary HOME. The members are built before
// the constructor body runs, so `dir` exists when HOME is pointed at it. On the way out the
// destructor body restores HOME first, and only then are `config` and `dir` destroyed.
class UninstallTest : public ::testing::Test {
protected:
    UninstallTest()
    {
        // Copied into a string because the pointer getenv returns may no longer hold the old value
        // after setenv.
        savedHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", dir.Path().c_str(), 1);
        // These variables take precedence over the defaults below HOME. Left set, they could send
        // the installation to the real user's folders instead of `.local/share` inside `dir`.
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    ~UninstallTest() override { setenv("HOME", savedHome.c_str(), 1); }

    // Installs with the menu entry, then leaves some of the user's own files behind.
    void SetUp() override
    {
        PayloadWriter writer("setup program\n");
        ASSERT_TRUE(writer.Add({"kestrin", "", "program"}));
        ASSERT_TRUE(writer.Add({"kestrin-uninstall", "", "uninstaller"}));
        ASSERT_TRUE(writer.Add({"kestrin.png", "", "icon"}));
        ASSERT_TRUE(writer.Add({"MajorChannels.dat", "", "channels"}));
        // The only entry with a subfolder, written with a backslash. It gives the uninstaller
        // nested folders to clear, which ExpectProgramGone checks through `Tutorial`.
        ASSERT_TRUE(writer.Add({"Welcome.txt", "Tutorial\\IRC", "welcome"}));
        ASSERT_TRUE(writer.Add({"Kestrin.reg", "",
                                "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Version\"=\"1.5\"\n"}));
        std::string installer;
        ASSERT_TRUE(writer.Finish(installer));
        dir.Write("kestrin-setup", installer);
        PayloadDirectory directory;
        ASSERT_TRUE(directory.Read(dir / "kestrin-setup"));
        {
            // The block ends the scripted boxes before a test makes its own in Run. The answers
            // are queued in the order the setup flow asks.
            HeadlessBoxes boxes;
            boxes.ExpectBox(IDYES);  // menu entry
            boxes.ExpectBox(IDNO);   // run it now
            SetupFlow flow(dir / "kestrin-setup", directory, nullptr, nullptr);
            ASSERT_EQ(flow.Install(SetupFlow::DefaultFolder(), true), 0);
        }
        // Checked here so that the later checks for absence mean something: an icon that was never
        // installed would also look removed.
        ASSERT_TRUE(dir.Exists(".local/share/icons/hicolor/48x48/apps/kestrin.png"));
        // Neither this log nor the script below was in the payload, so they stand for what the
        // user made after installing.
        dir.Write(".local/share/kestrin/Logs/#kestrin.log", "the user's log");
        dir.Write(".local/share/kestrin/Scripts/mine.kss", "the user's script");
        ASSERT_TRUE(HasKey(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc"));
    }

    // Answers the one question with `answer` and returns the uninstaller's exit code. The checks
    // are EXPECT because gtest's ASSERT macros need a function returning void, so the box is
    // looked at only if one was shown.
    int Run(int answer, Uninstall& uninstall)
    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(answer);
        const int code = uninstall.Run(nullptr);
        const auto shown = boxes.Shown();
        EXPECT_EQ(shown.size(), 1u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].caption, "Uninstall Kestrin");
            EXPECT_EQ(shown[0].text.str(), Uninstall::kQuestion);
            // The mask leaves just the default-button bits of the type. The second button of a
            // Yes/No box is No, so pressing Enter by accident keeps the user's files.
            EXPECT_EQ(shown[0].type & MB_DEFMASK, UINT(MB_DEFBUTTON2)) << "No must be the default";
        }
        return code;
    }

    // Holds for both answers, but only after a run without errors: a failed run keeps the list and
    // the uninstall entry.
    void ExpectProgramGone()
    {
        for (const char* path : {".local/share/kestrin/kestrin", ".local/share/kestrin/kestrin-uninstall",
                                 ".local/share/kestrin/kestrin.png", ".local/share/kestrin/MajorChannels.dat",
                                 ".local/share/kestrin/Tutorial", ".local/share/kestrin/Installed.list",
                                 ".local/share/applications/kestrin.desktop",
                                 ".local/share/icons/hicolor/48x48/apps/kestrin.png"})
            EXPECT_FALSE(dir.Exists(path)) << path;
        EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey));
        // The menu folder is shared with other programs, so it stays even when Kestrin's entry was
        // the last one in it.
        EXPECT_TRUE(dir.Exists(".local/share/applications"));
    }

    TempDir dir;
    TempConfig config;
    std::string savedHome;
};

TEST_F(UninstallTest, NoKeepsTheUsersFilesAndSettings)
{
    Uninstall uninstall;
    // Parse must succeed before Run, since it supplies the folder and the menu entry to work on.
    ASSERT_TRUE(uninstall.Parse(Uninstall::FromStore()));
    EXPECT_EQ(uninstall.Folder(), dir / ".local/share/kestrin");
    EXPECT_EQ(uninstall.MenuEntry(), dir / ".local/share/applications/kestrin.desktop");
    EXPECT_EQ(Run(IDNO, uninstall), 0);
    // Reports each error by its text, which the exit code alone would not show.
    for (const std::string& error : uninstall.Errors())
        ADD_FAILURE() << error;
    ExpectProgramGone();
    EXPECT_EQ(dir.Read(".local/share/kestrin/Logs/#kestrin.log"), "the user's log");
    EXPECT_EQ(dir.Read(".local/share/kestrin/Scripts/mine.kss"), "the user's script");
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/Sound")) << "empty folders go";
    EXPECT_TRUE(HasKey(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc"));
}

TEST_F(UninstallTest, YesRemovesThemAsWell)
{
    dir.Write("elsewhere.txt", "not Kestrin's");
    Uninstall uninstall;
    ASSERT_TRUE(uninstall.Parse(Uninstall::FromStore()));
    EXPECT_EQ(Run(IDYES, uninstall), 0);
    ExpectProgramGone();
    EXPECT_FALSE(dir.Exists(".local/share/kestrin"));
    // Looks at the parent of `Misc`, so the whole settings key must be gone, not just its values.
    EXPECT_FALSE(HasKey(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin"));
    EXPECT_EQ(dir.Read("elsewhere.txt"), "not Kestrin's");
}

TEST_F(UninstallTest, YesInAFolderTheUserSharesTakesOnlyKestrinsFolders)
{
    // Installed by hand into a folder that holds other things: only what Kestrin made goes.
    dir.Write(".local/share/kestrin/notes.txt", "the user's notes");
    Uninstall uninstall;
    ASSERT_TRUE(uninstall.Parse(Uninstall::FromStore()));
    // Still 0: a file left because it is the user's is not an error, though it keeps the folder
    // itself in place.
    EXPECT_EQ(Run(IDYES, uninstall), 0);
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/Logs"));
    EXPECT_EQ(dir.Read(".local/share/kestrin/notes.txt"), "the user's notes");
}

TEST_F(UninstallTest, AChangedListRemovesNothingOutsideTheFolder)
{
    dir.Write("precious.txt", "keep");
    // One good line and two bad ones. From `.local/share/kestrin` three steps up lead to `dir`, so
    // the second line names the real `precious.txt`; the third is an absolute path. Each bad line
    // gives one error, hence the two below, while the good line is still carried out.
    dir.Write(".local/share/kestrin/Installed.list", "kestrin\n..\\..\\..\\precious.txt\n/precious.txt\n");
    Uninstall uninstall;
    ASSERT_TRUE(uninstall.Parse(Uninstall::FromStore()));
    EXPECT_EQ(Run(IDNO, uninstall), 1);
    EXPECT_EQ(uninstall.Errors().size(), 2u);
    EXPECT_EQ(dir.Read("precious.txt"), "keep");
    EXPECT_FALSE(dir.Exists(".local/share/kestrin/kestrin"));
    // Not claimed as done: the entry and the list stay for another look.
    EXPECT_TRUE(HasKey(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey));
    EXPECT_TRUE(dir.Exists(".local/share/kestrin/Installed.list"));
}

TEST(UninstallArguments, OnlyTheInstallersFormIsTaken)
{
    // The part between the folder and the menu entry. A row adds the entry and a last comma, so an
    // empty entry makes the text end in four commas. Since the folder may hold commas itself, as
    // in `/opt/a,b`, the fields can't be found by splitting from the front.
    const std::string keys = ",Software\\Orvanne\\Kestrin,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "Plumwick 1.0,,,";
    // Accepted rows also show that a trailing slash is dropped, `/opt/k/` becoming `/opt/k`. The
    // `Software\\Other` row has the right commas and differs only in its settings key. In refused
    // rows the folder and entry are fillers that are not compared.
    struct Case {
        std::string arguments;
        bool taken;
        const char* folder;
        const char* entry;
    } cases[] = {
        {"/opt/kes trin" + keys + "/h/.local/share/applications/kestrin.desktop,", true, "/opt/kes trin",
         "/h/.local/share/applications/kestrin.desktop"},
        {"/opt/a,b" + keys + ",", true, "/opt/a,b", ""},  // no menu entry: four commas
        {"/opt/k/" + keys + ",", true, "/opt/k", ""},
        {"opt/k" + keys + ",", false, "", ""},  // not absolute
        {"/" + keys + ",", false, "", ""},
        {keys + ",", false, "", ""},
        {"/opt/k" + keys, false, "", ""},  // the last comma missing
        {"/opt/k" + keys + "/etc/passwd,", false, "", ""},
        {"/opt/k,Software\\Other,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Plumwick 1.0,,,,", false, "",
         ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, so a folder taken from one row can't make the next one pass.
        Uninstall uninstall;
        EXPECT_EQ(uninstall.Parse(c.arguments), c.taken) << c.arguments;
        if (c.taken) {
            EXPECT_EQ(uninstall.Folder(), c.folder) << c.arguments;
            EXPECT_EQ(uninstall.MenuEntry(), c.entry) << c.arguments;
        }
    }
}

}  // namespace
