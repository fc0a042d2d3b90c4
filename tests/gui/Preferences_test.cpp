// The preferences window of the kestrin program as a user reaches it: the control bar's button,
// the pages' tabs and controls worked through the X server's input, and what was set there
// found again by the next run over the settings the program saved.
#include "Framework.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the running program by clicks and keys at fixed points of its frame and judges what
// happens from pixels: after an input whose effect shows, a wait polls pictures of the screen
// until enough pixels of an expected colour lie in an area, and the next input follows. The
// thresholds lie well below the size of the areas, so the drawing need not match exactly. What was
// entered is then looked for in the settings and in the program folder, which are read after the
// program has quit. One test feeds both into a second run; the other repeats one dialog routine on
// three pages.
const COLORREF kWhite = RGB(255, 255, 255);

// Counts the pixels near black, with a tolerance of 60 so that the softer edges of letters can
// count too. The waits use it as a measure of text: an empty field gives a low count, a filled one
// a higher count.
int Ink(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(0, 0, 0), 60, area);
}

class PreferencesOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty string means that what the tests need is there. Otherwise the string is the
        // reason printed, and a skip raised in SetUp keeps the test body from running.
        if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
    }
    // Takes a point of the frame and turns it into the screen point that the X input needs. A
    // failing ASSERT leaves this helper but not its caller, which runs on with the failure
    // recorded.
    static void Click(KestrinOnX& app, int x, int y)
    {
        const POINT p = app.Frame(x, y);
        ASSERT_TRUE(XClickAt(app.Name(), p.x, p.y)) << "the X test extension (libXtst) is missing";
    }
    // The known servers as shipped, in the program folder.
    static void ShipServerList(KestrinOnX& app)
    {
        // Binary mode hands the bytes over unchanged. Both tests call this before Start, so the
        // list is in place when the program comes up.
        std::ifstream shipped(std::string(KESTRIN_PROGRAM_DIR) + "/Servers.List", std::ios::binary);
        app.Home().Write("Servers.List", std::string(std::istreambuf_iterator<char>(shipped), {}));
    }
};

// Points of the frame: the window opens at (10, 10) of the workspace with its sheet's pages.
constexpr POINT kPrefsButton{105, 40};
// The tabs stand in one row, so they share y 112 and differ in x alone. A change to the tab labels
// or their order moves these points.
constexpr POINT kServersTab{125, 112}, kYourInfoTab{184, 112}, kMiscTab{485, 112};
constexpr POINT kFirstKnownServer{80, 164}, kCopyToMain{278, 166};
constexpr POINT kSecondServer{380, 214}, kSecondPort{497, 214};
constexpr POINT kTagline{330, 146}, kNeverShowMotds{40, 378};
constexpr POINT kCloseBox{537, 86};
constexpr POINT kNicksTab{75, 112}, kPeopleTab{235, 112}, kColoursTab{287, 112}, kSoundsTab{339, 112};
constexpr POINT kFilesTab{385, 112}, kSchemesTab{434, 112};
constexpr POINT kAddFriend{76, 258};
constexpr POINT kAddIdiot{78, 406}, kAddFileType{75, 400}, kAddServer{117, 416};

TEST_F(PreferencesOnX, PrefsRoundTripThroughTheButtonTabsAndControls)
{
    // Both outlive the block below. The first program object is gone at the block's end, before
    // the second one is made, and these carry over what the next run needs.
    std::string saved;
    std::vector<std::pair<std::string, std::string>> programFiles;
    {
        KestrinOnX app;
        ShipServerList(app);
        ASSERT_TRUE(app.Start(false, KestrinOnX::Settings("", {61225, 61226})));
        // Kept for several waits. The second area encloses the point clicked to enter the second
        // server, (380, 214), so typed text appears inside it.
        const RECT mainServer = app.Area(300, 158, 460, 173);
        const RECT secondServer = app.Area(300, 206, 460, 222);
        Click(app, kPrefsButton.x, kPrefsButton.y);
        // The strip from y 100 to 120 takes in the tab row at y 112, so its dark pixels stand for
        // the labels of the tabs clicked next.
        app.WaitForScreen("the preferences window", [&](const Surface& s) { return Ink(s, app.Area(20, 100, 400, 120)) > 100; });
        app.Save("gui-Prefs-Intro.png");

        Click(app, kServersTab.x, kServersTab.y);
        // The area is the list's first row, the one clicked next at (80, 164); a click before the
        // row is filled would select nothing to copy.
        app.WaitForScreen("the servers page's known servers", [&](const Surface& s) {
            return Ink(s, app.Area(36, 156, 250, 172)) > 40;
        });
        // The copy button works on the selected row, so the selection has to come first.
        Click(app, kFirstKnownServer.x, kFirstKnownServer.y);
        Click(app, kCopyToMain.x, kCopyToMain.y);
        app.WaitForScreen("the local network copied into the main slot", [&](const Surface& s) { return Ink(s, mainServer) > 40; });
        // The click gives the field the keyboard; the typed text goes wherever the keyboard is.
        Click(app, kSecondServer.x, kSecondServer.y);
        ASSERT_TRUE(XTypeText(app.Name(), "irc.second.example"));
        Click(app, kSecondPort.x, kSecondPort.y);
        ASSERT_TRUE(XTypeText(app.Name(), "6697"));
        // This area ends at x 460 and so covers the address but not the port field at x 497. The
        // port is checked further down, in the saved settings.
        app.WaitForScreen("the second server typed", [&](const Surface& s) { return Ink(s, secondServer) > 60; });
        app.Save("gui-Prefs-Servers.png");

        Click(app, kYourInfoTab.x, kYourInfoTab.y);
        // The area is 380 by 14 pixels, 5320 in all, and encloses the tagline point. More than
        // 2000 exactly white ones mean that the edit field is drawn.
        app.WaitForScreen("the your info page", [&](const Surface& s) { return CountNear(s, kWhite, 0, app.Area(140, 138, 520, 152)) > 2000; });
        Click(app, kTagline.x, kTagline.y);
        ASSERT_TRUE(XTypeText(app.Name(), "Hello there"));
        app.WaitForScreen("the tagline typed", [&](const Surface& s) { return Ink(s, app.Area(132, 138, 300, 152)) > 40; });
        app.Save("gui-Prefs-YourInfo.png");

        // The pages between, each shown from its tab; a friend added on People through its dialog.
        const RECT pageArea = app.Area(40, 130, 540, 440);
        int shown = 0;
        for (const auto& [tab, name] : std::vector<std::pair<POINT, const char*>>{
                 {kNicksTab, "Nicks"}, {kPeopleTab, "People"}, {kColoursTab, "Colours"}, {kSoundsTab, "Sounds"},
                 {kFilesTab, "Files"}, {kSchemesTab, "Schemes"}}) {
            Click(app, tab.x, tab.y);
            // A page has no single mark common to all six, so it counts as turned to when the dark
            // pixels of the page area differ in number from those of the page before.
            const Surface page = app.WaitForScreen((std::string("the ") + name + " page").c_str(), [&](const Surface& s) {
                return Ink(s, pageArea) != shown;
            });
            shown = Ink(page, pageArea);
            app.Save((std::string("gui-Prefs-") + name + ".png").c_str());
            if (std::string(name) != "People")
                continue;
            const RECT friends = app.Area(44, 166, 500, 240);
            // 180 by 11 pixels make 1980, so 1500 white ones need the field to be drawn and nearly
            // empty.
            const RECT maskField = app.Area(420, 309, 600, 320);
            Click(app, kAddFriend.x, kAddFriend.y);
            app.WaitForScreen("the add-friend dialog", [&](const Surface& s) { return CountNear(s, kWhite, 0, maskField) > 1500; });
            // The mask is typed without a click, since the dialog opens with the keyboard in that
            // field; Tab leads to the next one.
            ASSERT_TRUE(XTypeText(app.Name(), "bob!*@*.example"));
            ASSERT_TRUE(XPressKey(app.Name(), "Tab"));
            ASSERT_TRUE(XTypeText(app.Name(), "bob"));
            app.Save("gui-AddFriend.png");
            ASSERT_TRUE(XPressKey(app.Name(), "Return"));
            // Measured again because the new friend changes the page's dark pixels. With the old
            // count, the wait for the Colours page would be met at once by the People page still
            // on the screen.
            shown = Ink(app.WaitForScreen("the friend listed",
                                          [&](const Surface& s) {
                                              return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, friends) > 2000;
                                          }),
                        pageArea);
            // The name is the one the loop used for this page, so the picture with the friend
            // replaces the one without.
            app.Save("gui-Prefs-People.png");
        }

        Click(app, kMiscTab.x, kMiscTab.y);
        // A square of 12 by 12 pixels with the click point (40, 378) at its centre, small enough
        // to leave the label's text out of the count.
        const RECT box = app.Area(34, 372, 46, 384);
        const Surface misc = app.WaitForScreen("the misc page", [&](const Surface& s) { return CountNear(s, kWhite, 0, box) > 40; });
        // The empty box may have dark pixels of its own, so the tick is recognised by an increase
        // over this count and not by a fixed number.
        const int unticked = Ink(misc, box);
        Click(app, kNeverShowMotds.x, kNeverShowMotds.y);
        app.WaitForScreen("\"Never show MOTDs\" ticked", [&](const Surface& s) { return Ink(s, box) > unticked + 8; });
        app.Save("gui-Prefs-Misc.png");

        Click(app, kCloseBox.x, kCloseBox.y);
        app.WaitForScreen("the window closed", [&](const Surface& s) {
            // The area has 480 by 300 pixels, 144000 in all. With over 100000 in the workspace
            // colour, the window no longer covers it.
            return CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, app.Area(20, 100, 500, 400)) > 100000;
        });
        ASSERT_TRUE(app.Quit());
        saved = app.SavedSettings();
        // The program folder as it left it (its own module among them).
        for (const std::string& name : app.Home().List())
            if (std::filesystem::is_regular_file(app.Home() / name))
                programFiles.emplace_back(name, app.Home().Read(name));
    }
    // The ports are stored in hexadecimal: 1b58 is 7000, which came with the copied server, and
    // 1a29 is the typed 6697. EXPECT in the loop lets one run report all the values that are
    // absent.
    for (const char* value : {"\"Server1\"=\"127.0.0.1\"", "\"Port1\"=dword:00001b58", "\"Server2\"=\"irc.second.example\"",
                              "\"Port2\"=dword:00001a29", "\"Tagline\"=\"Hello there\"", "\"Hide MOTDs\"=dword:00000001", "bob!*@*.example",
                              "~Prefs"})
        EXPECT_NE(saved.find(value), std::string::npos) << value << " not in\n" << saved;

    // The next run, over the settings the program saved, shows them on the page again.
    KestrinOnX again;
    // Written before Start, as the program must find them when it comes up. They take the place of
    // the shipped server list here.
    for (const auto& [name, contents] : programFiles)
        again.Home().Write(name, contents);
    ASSERT_TRUE(again.Start(false, saved));
    Click(again, kPrefsButton.x, kPrefsButton.y);
    again.WaitForScreen("the preferences window", [&](const Surface& s) { return Ink(s, again.Area(20, 100, 400, 120)) > 100; });
    Click(again, kServersTab.x, kServersTab.y);
    // Same areas and limits as when the values were entered, but both must hold in one picture,
    // with nothing typed in this run.
    again.WaitForScreen("the saved servers", [&](const Surface& s) {
        return Ink(s, again.Area(300, 158, 460, 173)) > 40 && Ink(s, again.Area(300, 206, 460, 222)) > 60;
    });
}

// The small add dialogs, each from its page's button: filled by keys, and what they add shown
// in the page's list and kept.
TEST_F(PreferencesOnX, AddDialogsFromTheirPagesButtonsAddToTheLists)
{
    KestrinOnX app;
    ShipServerList(app);
    ASSERT_TRUE(app.Start(false, KestrinOnX::Settings("", {61225, 61226})));
    Click(app, kPrefsButton.x, kPrefsButton.y);
    app.WaitForScreen("the preferences window", [&](const Surface& s) { return Ink(s, app.Area(20, 100, 400, 120)) > 100; });
    // Opens the dialog from its button, types into its fields (a Tab between two texts), saves
    // the picture once the last text shows, and presses Return for OK.
    const auto use = [&](POINT button, const char* title, const std::vector<std::string>& texts, const char* shot) {
        Click(app, button.x, button.y);
        const std::optional<XTopWindow> dialog = app.WaitForFocus(title);
        ASSERT_TRUE(dialog) << "no \"" << title << "\" dialog from its button";
        // The top 20 rows of the dialog are left out, so the counts below compare the part with
        // the fields.
        const RECT area{dialog->x, dialog->y + 20, dialog->x + dialog->width, dialog->y + dialog->height};
        // Shown above the frame, not only holding the keyboard beneath it.
        const int empty = Ink(app.WaitForScreen(title, [&](const Surface& s) { return Ink(s, area) > 200; }), area);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // A Tab goes before each text but the first: three texts take two Tabs, one text none.
            // The keyboard thus stays in the last field when Return is pressed.
            if (i > 0)
                ASSERT_TRUE(XPressKey(app.Name(), "Tab"));
            ASSERT_TRUE(XTypeText(app.Name(), texts[i]));
        }
        app.WaitForScreen("the dialog's fields typed", [&](const Surface& s) { return Ink(s, area) > empty + 40; });
        app.Save(shot);
        ASSERT_TRUE(XPressKey(app.Name(), "Return"));
        // Waits until no mapped window has this title, so that the next click on the page does not
        // meet the dialog still open.
        ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
            for (const XTopWindow& w : XProgramWindows(app.Name(), "kestrin"))
                if (w.mapped && w.title == title) return false;
            return true;
        })) << "\"" << title << "\" did not close";
    };

    Click(app, kPeopleTab.x, kPeopleTab.y);
    const RECT idiots = app.Area(44, 318, 518, 332);
    app.WaitForScreen("the people page", [&](const Surface& s) { return CountNear(s, kWhite, 0, app.Area(44, 318, 518, 388)) > 20000; });
    use(kAddIdiot, "Add Idiot", {"pest!*@*.example", "floods"}, "gui-AddIdiot.png");
    // An ASSERT inside the lambda ends the lambda alone, so the test has to look for a failure
    // itself and stop here.
    ASSERT_FALSE(HasFailure());
    app.WaitForScreen("the idiot listed and selected", [&](const Surface& s) {
        return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, idiots) > 2000;
    });

    Click(app, kFilesTab.x, kFilesTab.y);
    // The list's area starts at y 234 and this strip at y 247, one row lower: the new type is
    // expected under an entry that is already there.
    const RECT secondType = app.Area(44, 247, 186, 261);
    app.WaitForScreen("the files page", [&](const Surface& s) { return CountNear(s, kWhite, 0, app.Area(44, 234, 186, 380)) > 10000; });
    use(kAddFileType, "Add filetype", {"*.png"}, "gui-AddFiletype.png");
    ASSERT_FALSE(HasFailure());
    app.WaitForScreen("the file type listed and selected", [&](const Surface& s) {
        return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, secondType) > 500;
    });

    Click(app, kServersTab.x, kServersTab.y);
    // For this list the wait looks for text in the row and not for the selection colour, as it
    // does on the other two pages.
    const RECT tenthServer = app.Area(40, 292, 256, 306);
    app.WaitForScreen("the servers page's known servers", [&](const Surface& s) { return Ink(s, app.Area(36, 156, 250, 172)) > 40; });
    use(kAddServer, "Add server", {"Home network", "irc.home.example", "6668"}, "gui-AddServer.png");
    ASSERT_FALSE(HasFailure());
    app.WaitForScreen("the server listed", [&](const Surface& s) { return Ink(s, tenthServer) > 40; });

    Click(app, kCloseBox.x, kCloseBox.y);
    ASSERT_TRUE(app.Quit());
    const std::string saved = app.SavedSettings();
    // The idiot as the list keeps one: the nick, the mask widened to the host, the reason.
    for (const char* value : {"\"000Nick00\"=\"pest\"", "\"000Mask00\"=\"*!*@*.example\"", "\"000Reason\"=\"floods\"", "=\"*.png\""})
        EXPECT_NE(saved.find(value), std::string::npos) << value << " not in\n" << saved;
    // Added servers are kept in the list file of the program folder, not in the settings, so the
    // file is read back after the program has ended.
    EXPECT_NE(app.Home().Read("Servers.List").find("Home network"), std::string::npos) << app.Home().Read("Servers.List");
}

}  // namespace
