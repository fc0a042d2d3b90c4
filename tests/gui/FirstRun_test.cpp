// Lock: port7000
// A newcomer's first start of the kestrin program on a real X server, by keys only: no settings
// but the frame's place, so the two first-run questions come and then the wizard; a nickname
// typed there and the default region, then (after the welcome note) the Connect button, reach
// the local network on the wizard's port 7000 and register. The next start over what that run
// left shows the tip of the day instead. The port is held under a CTest resource lock.
#include "Framework.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The frame's place and nothing else a user would have set: no nickname yet.
std::string FreshSettings()
{
    const std::string base = "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\";
    return "Windows Registry Editor Version 5.00\n\n" + base + "Positions]\n\"Left\"=" + KestrinOnX::Dword(KestrinOnX::kLeft) +
           "\n\"Top\"=" + KestrinOnX::Dword(KestrinOnX::kTop) + "\n\"Width\"=" + KestrinOnX::Dword(KestrinOnX::kWidth) +
           "\n\"Height\"=" + KestrinOnX::Dword(KestrinOnX::kHeight) + "\n\n" + base +
           "Misc]\n\"Never check for updates\"=dword:00000001\n\n";
}

TEST(FirstRunGuiTest, TheWizardsAnswersReachTheNetworkAndTheNextStartShowsTheTip)
{
    if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    NgircdServer irc;
    ASSERT_TRUE(irc.Start(7000));
    KestrinOnX kestrin;
    ASSERT_TRUE(kestrin.Launch(false, FreshSettings()));

    // "Would you like to view the tutorial now?" No; "Are you an expert?" No, its default.
    ASSERT_TRUE(kestrin.WaitForFocus("Welcome to Kestrin. But first...")) << "no first question";
    kestrin.Save("gui-FirstRun-question.png");
    ASSERT_TRUE(XPressKey(kestrin.Name(), "n"));
    ASSERT_TRUE(kestrin.WaitForFocus("Are you an expert?")) << "no second question";
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));

    // The wizard: welcome, the nickname, the region, "No, I'm done" and Finish.
    ASSERT_TRUE(kestrin.WaitForFocus("Initial configuration")) << "no wizard";
    const auto page = [&](int n, const char* what) {
        kestrin.WaitForScreen(what, [](const Surface&) { return true; });
        kestrin.Save(("gui-Wizard-" + std::to_string(n) + ".png").c_str());
    };
    page(1, "the welcome page");
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    page(2, "the nickname page");
    ASSERT_TRUE(XTypeText(kestrin.Name(), "newbie"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    page(3, "the region page");
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    page(4, "the question page");
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
        for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
            if (w.mapped && w.title == "Initial configuration") return false;
        return true;
    })) << "the wizard did not finish";

    // The answers are kept at once (written just after the wizard has gone).
    std::string saved;
    KestrinOnX::WaitUntil(std::chrono::seconds(10), [&] {
        return (saved = kestrin.SavedSettings()).find("newbie") != std::string::npos;
    });
    EXPECT_NE(saved.find("\"Name1\"=\"newbie\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("=dword:00001b58"), std::string::npos) << "no server on port 7000:\n" << saved;

    // The welcome note, which Return takes away.
    ASSERT_TRUE(kestrin.WaitForFocus("For your information...")) << "no welcome note after the wizard";
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));

    // Connect: the bar's first button once the frame takes input, then Return for Connect.
    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
        if (!XClickAt(kestrin.Name(), client.x + 20, client.y + 17)) return false;
        return bool(kestrin.WaitForFocus("Connect", std::chrono::seconds(3)));
    })) << "the connect dialog did not come up";
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    LineClient watcher(std::chrono::seconds(5));
    ASSERT_TRUE(watcher.Connect(irc.Port()));
    ASSERT_TRUE(watcher.Register("watcher"));
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
        std::string line;
        return watcher.Send("ISON newbie") && watcher.ReadUntil(LineClient::Command("303"), &line) &&
               line.find("newbie") != std::string::npos;
    })) << "the newcomer did not reach the network on port 7000";
    if (HasFailure())
        kestrin.Save("gui-FirstRun-failed.png");
    const std::string settings = kestrin.SavedSettings();
    ASSERT_TRUE(kestrin.Quit());

    // The next start over what the first left, settings and files: the tip of the day, no
    // questions.
    KestrinOnX again;
    std::filesystem::copy(kestrin.Home().Path(), again.Home().Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(again.Launch(false, settings));
    const bool tip = bool(again.WaitForFocus("Tip of the day", std::chrono::seconds(60)));
    if (!tip)
        again.Save("gui-FirstRun-again-failed.png");
    ASSERT_TRUE(tip) << "no tip of the day";
    again.Save("gui-Tip.png");
    for (const XTopWindow& w : XProgramWindows(again.Name(), "kestrin"))
        EXPECT_NE(w.title, "Welcome to Kestrin. But first...");
}

// A newcomer who answers "Yes, let me enter the details" on the question page goes on to the
// last page, where the nickname given before waits beside its password field and a registered
// channel is added by its button; Finish keeps them all.
TEST(FirstRunGuiTest, TheDetailsPageKeepsRegisteredNicknamesAndChannels)
{
    if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    KestrinOnX kestrin;
    const std::string& x = kestrin.Name();
    ASSERT_TRUE(kestrin.Launch(false, FreshSettings()));
    ASSERT_TRUE(kestrin.WaitForFocus("Welcome to Kestrin. But first...")) << "no first question";
    ASSERT_TRUE(XPressKey(x, "n"));
    ASSERT_TRUE(kestrin.WaitForFocus("Are you an expert?")) << "no second question";
    ASSERT_TRUE(XPressKey(x, "Return"));
    const std::optional<XTopWindow> wizard = kestrin.WaitForFocus("Initial configuration");
    ASSERT_TRUE(wizard) << "no wizard";
    const RECT sheet{wizard->x, wizard->y + 20, wizard->x + wizard->width, wizard->y + wizard->height - 50};
    // Keys that turn the page; the next page is there once the sheet's picture has changed.
    const auto turn = [&](const std::vector<std::string>& keys, const char* what) {
        const Surface before = kestrin.Screen();
        for (const std::string& key : keys)
            ASSERT_TRUE(XPressKey(x, key.c_str()));
        kestrin.WaitForScreen(what, [&](const Surface& s) {
            int changed = 0;
            for (int py = sheet.top; py < sheet.bottom; ++py)
                for (int px = sheet.left; px < sheet.right; ++px)
                    changed += s.GetPixel(px, py) != before.GetPixel(px, py);
            return changed > 500;
        });
    };
    turn({"Return"}, "the nickname page");
    ASSERT_TRUE(XTypeText(x, "newbie"));
    turn({"Return"}, "the region page");
    turn({"Return"}, "the question page");
    // "Yes, let me enter the details": the arrow key moves to it in the radio group.
    turn({"Down", "Return"}, "the details page");
    ASSERT_FALSE(HasFailure());

    // The keys wait in the first nickname's field, which holds the nickname given before,
    // selected.
    const RECT firstNick{wizard->x + 25, wizard->y + 59, wizard->x + 184, wizard->y + 71};
    kestrin.WaitForScreen("the nickname given before",
                          [&](const Surface& s) { return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, firstNick) > 100; });
    ASSERT_TRUE(XPressKey(x, "Tab"));
    ASSERT_TRUE(XTypeText(x, "secret1"));
    // On to the channel fields (the other two nicknames and passwords left empty).
    ASSERT_TRUE(XTypeKeysyms(x, {"Tab", "Tab", "Tab", "Tab", "Tab"}));
    ASSERT_TRUE(XTypeText(x, "#mine"));
    ASSERT_TRUE(XPressKey(x, "Tab"));
    ASSERT_TRUE(XTypeText(x, "chanpw"));
    // Inside the channel field's border.
    const RECT channelField{wizard->x + 25, wizard->y + 169, wizard->x + 184, wizard->y + 181};
    kestrin.WaitForScreen("the channel and its password typed",
                          [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 60, channelField) > 30; });
    kestrin.Save("gui-Wizard-5.png");
    // "Add" (the next control) takes them and empties both fields for the next channel.
    ASSERT_TRUE(XTypeKeysyms(x, {"Tab", "Return"}));
    kestrin.WaitForScreen("the channel fields emptied",
                          [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 60, channelField) < 15; });
    if (HasFailure())
        kestrin.Save("gui-Wizard-5-failed.png");
    ASSERT_FALSE(HasFailure());
    // Finish, the default button.
    ASSERT_TRUE(XPressKey(x, "Return"));
    ASSERT_TRUE(kestrin.WaitForFocus("For your information...")) << "the wizard did not finish";
    // Kept at once (written just after the wizard has gone).
    std::string saved;
    KestrinOnX::WaitUntil(std::chrono::seconds(10), [&] {
        return (saved = kestrin.SavedSettings()).find("newbie") != std::string::npos;
    });
    for (const char* value : {"\"Name1\"=\"newbie\"", "\"Password1\"=\"secret1\"", "\"#mine\"", "\"chanpw\""})
        EXPECT_NE(saved.find(value), std::string::npos) << value << " not in\n" << saved;
}

}  // namespace
