// The built kestrin-setup on a real X server, from a fresh home with no XDG variables: the
// window comes up ready with the default folder, "Go" is clicked through the X server, the
// questions are answered with keys, and Kestrin lands in ~/.local/share/kestrin with its menu
// entry and uninstall entry. A payload damaged in its second file stops at the retry box with
// the decompressing box inverted and the band part-way; No there ends the program with 1.
#include "Framework.h"
#include "PayloadDirectory.h"
#include "support/OutsideProcess.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Save(const Surface& shot, const char* name)
{
    const std::string path = (std::filesystem::current_path() / name).string();
    CString error;
    EXPECT_TRUE(WritePng(shot, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

bool WaitFor(const std::function<bool()>& ready, int seconds = 30)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<XTopWindow> Shown(const std::string& display)
{
    std::vector<XTopWindow> shown;
    for (const XTopWindow& w : XTopWindows(display))
        if (w.mapped && w.width > 1 && w.height > 1)
            shown.push_back(w);
    return shown;
}

class SetupGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbServer::Binary().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
        ASSERT_TRUE(x.Start(kScreenWidth, kScreenHeight));
        home.Write("leaks.supp", "leak:libdbus-1.so\n");
    }

    void Start(const std::string& installer)
    {
        ASSERT_TRUE(setup.Start(installer, {},
                                Session()));
        // The setup window: the one shown window, its client area centred in it.
        ASSERT_TRUE(WaitFor([&] { return Shown(x.Name()).size() == 1; })) << "the setup window did not appear";
        const XTopWindow w = Shown(x.Name()).front();
        window = w.id;
        left = w.x + (w.width - 383) / 2;
        top = w.y + (w.height - 232) / 2;
        // Ready once the search is over: the folder field enabled (white) under the picture.
        ASSERT_TRUE(WaitFor([&] {
            const Surface s = FromScreenshot(GrabXScreen(x.Name()));
            return !s.IsEmpty() && s.GetPixel(left + 286, top + 199) == RGB(255, 255, 255);
        })) << "the folder field was never enabled";
    }

    // The next message box over the setup window, by its X window, once it is drawn; a click on
    // its face gives it the keyboard, as a user's would.
    bool WaitForBox(unsigned long& box, unsigned long other = 0)
    {
        XTopWindow& found = m_box;
        const bool shown = WaitFor([&] {
            // The topmost window that looks like a box: a program may keep other windows mapped.
            const std::vector<XTopWindow> shown = Shown(x.Name());
            const Surface s = Screen();
            for (auto w = shown.rbegin(); w != shown.rend(); ++w)
                if (w->id != window && w->id != other && !s.IsEmpty() &&
                    s.GetPixel(w->x + 6, w->y + w->height - 6) == GetSysColor(COLOR_BTNFACE)) {
                    found = *w;
                    return true;
                }
            return false;
        });
        box = found.id;
        return shown && XClickAt(x.Name(), found.x + 6, found.y + found.height - 6);
    }

    // Once the setup program has ended, its window's id is no longer its: the X server hands a
    // closed connection's ids to the next program's windows, the uninstaller's box among them.
    ::testing::AssertionResult SetupExitsWith(int code)
    {
        const ::testing::AssertionResult exited = setup.ExitsWith(code, 30);
        if (exited)
            window = 0;
        return exited;
    }

    Surface Screen() { return FromScreenshot(GrabXScreen(x.Name())); }
    // The environment of a fresh desktop session: nothing of the build, no XDG variables.
    std::map<std::string, std::string> Session()
    {
        return {{"HOME", home.Path()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_DIRS", ""},
                {"XDG_CONFIG_DIRS", ""}, {"KESTRIN_CONFIG_DIR", ""}, {"KESTRIN_HOME", ""}, {"LD_LIBRARY_PATH", ""},
                {"KESTRIN_DISPLAY", "sdl"}, {"KESTRIN_AUDIO", "null"}, {"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""},
                {"LSAN_OPTIONS", "suppressions=" + (home / "leaks.supp") + ":print_suppressions=0"}};
    }
    std::string Titles()
    {
        std::string titles;
        for (const XTopWindow& w : XProgramWindows(x.Name(), "kestrin"))
            if (w.mapped)
                titles += " \"" + w.title + "\"";
        return titles;
    }
    bool WaitForTitle(const std::string& title, int seconds = 60)
    {
        return WaitFor([&] {
            for (const XTopWindow& w : XProgramWindows(x.Name(), "kestrin"))
                if (w.mapped && w.title == title)
                    return true;
            return false;
        }, seconds);
    }
    // The last box's Yes (left of the middle) or No (right of it), by the pointer.
    bool Answer(bool yes)
    {
        return XClickAt(x.Name(), m_box.x + m_box.width / 2 + (yes ? -41 : 41), m_box.y + m_box.height - 27);
    }
    XTopWindow m_box;

    XvfbServer x;
    TempDir home;
    OutsideProcess setup;
    unsigned long window = 0;
    int left = 0, top = 0;
};

TEST_F(SetupGuiTest, InstallsIntoTheHomeFolderThroughTheWindow)
{
    Start(KESTRIN_SETUP);
    Save(Screen(), "gui-Setup-Ready.png");

    ASSERT_TRUE(XClickAt(x.Name(), left + 337, top + 207));  // "Go"
    unsigned long menuBox = 0, doneBox = 0;
    ASSERT_TRUE(WaitForBox(menuBox)) << "no \"Add to Programs menu?\" question";
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));  // Yes, the default button
    ASSERT_TRUE(WaitForBox(doneBox, menuBox)) << "no \"Installation complete\" question";
    // The band is full behind the last question.
    const Surface done = Screen();
    EXPECT_EQ(done.GetPixel(left + 100, top + 218), RGB(0, 0, 0));
    Save(done, "gui-Setup-Complete.png");
    ASSERT_TRUE(Answer(false));  // No: not now
    ASSERT_TRUE(SetupExitsWith(0));

    const std::string folder = home / ".local/share/kestrin";
    EXPECT_EQ(ReadFile(folder + "/kestrin"), ReadFile(KESTRIN_PROGRAM));
    EXPECT_EQ(ReadFile(folder + "/libkestrin-platform.so"), ReadFile(KESTRIN_PLATFORM));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Kestrin.reg"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/Tutorial/Changing"));
    const std::string entry = home / ".local/share/applications/kestrin.desktop";
    EXPECT_NE(ReadFile(entry).find("Exec=\"" + folder + "/kestrin\""), std::string::npos);
    if (std::system("command -v desktop-file-validate >/dev/null") == 0)
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0);
    else
        ADD_FAILURE() << "desktop-file-validate is missing (Debian package \"desktop-file-utils\")";
    const std::string machine = ReadFile(home / ".config/kestrin/HKEY_LOCAL_MACHINE.reg");
    EXPECT_NE(machine.find("Plumwick 1.0"), std::string::npos) << machine;
    EXPECT_NE(machine.find(folder + "/kestrin-uninstall " + folder + ","), std::string::npos) << machine;
}

// From the installed folder alone: Kestrin starts with the imported settings and its first
// window, SIGTERM ends it with 0; the uninstaller's box, answered with Return (No is its
// default), removes Kestrin and keeps the user's files and settings.
TEST_F(SetupGuiTest, TheInstalledKestrinRunsAndTheUninstallerRemovesIt)
{
    Start(KESTRIN_SETUP);
    ASSERT_TRUE(XClickAt(x.Name(), left + 337, top + 207));  // "Go"
    unsigned long menuBox = 0, doneBox = 0;
    ASSERT_TRUE(WaitForBox(menuBox));
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));  // menu entry: Yes
    ASSERT_TRUE(WaitForBox(doneBox, menuBox));
    ASSERT_TRUE(Answer(false));
    ASSERT_TRUE(SetupExitsWith(0));

    const std::string folder = home / ".local/share/kestrin";
    const std::string icon = home / ".local/share/icons/hicolor/48x48/apps/kestrin.png";
    EXPECT_EQ(ReadFile(icon), ReadFile(KESTRIN_ICON));
    EXPECT_NE(ReadFile(home / ".local/share/applications/kestrin.desktop").find("\nIcon=kestrin\n"), std::string::npos);
    const bool fractal = std::filesystem::exists(folder + "/Plug-ins/fractal.so");
    const std::string settings = ReadFile(home / ".config/kestrin/HKEY_CURRENT_USER.reg");
    if (fractal)
        EXPECT_NE(settings.find("Plug-ins\\\\fractal.so"), std::string::npos) << settings;

    {
        OutsideProcess kestrin;
        // Started in its folder as the menu entry starts it.
        ASSERT_TRUE(kestrin.Start("/bin/sh", {"-c", "cd \"$0\" && exec ./kestrin", folder}, Session()));
        ASSERT_TRUE(WaitForTitle("Kestrin")) << "Kestrin's main window did not open:" << Titles();
        const std::string titles = Titles();
        if (fractal)
            EXPECT_EQ(titles.find("lug-in"), std::string::npos) << "the packed plug-in did not load:" << titles;
        std::cout << "windows of the installed Kestrin:" << titles << std::endl;
        Save(Screen(), "gui-Setup-Installed-Kestrin.png");
        kestrin.Signal(SIGTERM);
        ASSERT_TRUE(kestrin.ExitsWith(0, 30)) << titles;
    }

    home.Write(".local/share/kestrin/Logs/mine.log", "the user's log");
    OutsideProcess uninstall;
    ASSERT_TRUE(uninstall.Start(folder + "/kestrin-uninstall", {}, Session()));
    unsigned long box = 0;
    const bool asked = WaitForBox(box);
    Save(Screen(), "gui-Uninstall-Question.png");
    ASSERT_TRUE(asked) << "no question from the uninstaller:" << Titles();
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));  // the default: No
    ASSERT_TRUE(uninstall.ExitsWith(0, 30));
    for (const std::string& gone : {folder + "/kestrin", folder + "/libkestrin-platform.so",
                                    folder + "/kestrin-uninstall", folder + "/Installed.list", icon,
                                    home / ".local/share/applications/kestrin.desktop", folder + "/Plug-ins"})
        EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
    EXPECT_EQ(ReadFile(folder + "/Logs/mine.log"), "the user's log");
    EXPECT_EQ(ReadFile(home / ".config/kestrin/HKEY_LOCAL_MACHINE.reg").find("Plumwick 1.0"), std::string::npos);
    EXPECT_NE(ReadFile(home / ".config/kestrin/HKEY_CURRENT_USER.reg").find("Orvanne"), std::string::npos);
}

TEST_F(SetupGuiTest, ADamagedFileStopsAtTheRetryBoxMidWay)
{
    // The built installer with a byte of its second file's stream turned over.
    std::string installer = ReadFile(KESTRIN_SETUP);
    PayloadDirectory directory;
    const std::size_t take = std::min<std::size_t>(installer.size(), PayloadDirectory::kMaxText);
    ASSERT_TRUE(directory.Parse(std::string_view(installer).substr(installer.size() - take), installer.size()));
    ASSERT_GE(directory.Entries().size(), 2u);
    const PayloadEntry& second = directory.Entries()[1];
    installer[second.offset + second.size / 2] ^= 0x5A;
    home.Write("kestrin-setup", installer);
    std::filesystem::permissions(home / "kestrin-setup", std::filesystem::perms::owner_all);

    Start(home / "kestrin-setup");
    ASSERT_TRUE(XClickAt(x.Name(), left + 337, top + 207));
    unsigned long box = 0;
    ASSERT_TRUE(WaitForBox(box)) << "no retry box";
    // The box hides the window: moved down by its caption, as a user would to look behind it.
    ASSERT_TRUE(XDrag(x.Name(), m_box.x + 60, m_box.y + 10, m_box.x + 60, m_box.y + 270));
    Surface shot;
    // Box 2 (decompressing) inverted: its white panel turned black; box 1 as drawn; the band
    // black at its start and white at its end.
    EXPECT_TRUE(WaitFor([&] {
        shot = Screen();
        return shot.GetPixel(left + 380, top + 140) == RGB(0, 0, 0) &&
               shot.GetPixel(left + 380, top + 118) == RGB(255, 255, 255) &&
               shot.GetPixel(left + 1, top + 210) == RGB(0, 0, 0) && shot.GetPixel(left + 290, top + 210) == RGB(255, 255, 255);
    })) << "the window does not show the second file being decompressed";
    Save(shot, "gui-Setup-Extracting.png");
    const std::vector<XTopWindow> moved = Shown(x.Name());
    for (const XTopWindow& w : moved)
        if (w.id == box)
            m_box = w;
    ASSERT_TRUE(Answer(false));  // No: give up
    ASSERT_TRUE(SetupExitsWith(1));
    EXPECT_FALSE(std::filesystem::exists(home / ".local/share/kestrin/Installed.list"));
}

}  // namespace
