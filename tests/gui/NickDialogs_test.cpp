// The nickname dialogs as a user reaches them on a real X server, connected to a network of
// ngircd and anope: the control bar's Prefs button, the Nicks tab and its buttons. "Register..."
// asks for a password with which NickServ registers the nick; "Change..." takes another nick
// with the password it was registered with elsewhere, and the next connection identifies with it.
// Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <string>

using namespace ServicesOnX;

namespace {

// Points of the frame: the preferences window opens at (10, 10) of the workspace.
constexpr POINT kPrefsButton{105, 40};
constexpr POINT kNicksTab{75, 112};
constexpr POINT kCloseBox{537, 86};
constexpr POINT kChange1{355, 193}, kRegister1{425, 193};
// The dialogs' fields, where the dialogs open over the page.
constexpr RECT kNicknameField{400, 308, 570, 320}, kChangePasswordField{400, 359, 570, 371};
constexpr RECT kPasswordField{385, 333, 570, 345};

int Ink(const Surface& s, const RECT& area)
{
    return CountNear(s, RGB(0, 0, 0), 60, area);
}

}  // namespace

class NickDialogsGuiTest : public ServicesGuiTest {
protected:

    void Click(POINT at)
    {
        const POINT p = kestrin.Frame(at.x, at.y);
        ASSERT_TRUE(XClickAt(kestrin.Name(), p.x, p.y)) << "the X test extension (libXtst) is missing";
    }

    // The Nicks page of the preferences window, from the control bar's button and the tab: its
    // first row's label shows.
    void OpenNicksPage()
    {
        Click(kPrefsButton);
        kestrin.WaitForScreen("the preferences window", [&](const Surface& s) { return Ink(s, kestrin.Area(20, 100, 400, 120)) > 100; });
        Click(kNicksTab);
        kestrin.WaitForScreen("the Nicks page", [&](const Surface& s) { return Ink(s, kestrin.Area(30, 185, 150, 200)) > 60; });
    }

    // Keys typed before the dialog has drawn its field can go astray on a busy machine: the
    // field's white first.
    void WaitForField(const RECT& field)
    {
        const RECT area = kestrin.Area(field.left, field.top, field.right, field.bottom);
        const int size = (field.right - field.left) * (field.bottom - field.top);
        kestrin.WaitForScreen("the dialog's field", [&](const Surface& s) {
            return CountNear(s, RGB(255, 255, 255), 0, area) > size * 8 / 10;
        });
    }

    // Types into the dialog's field that has the keys until the field shows it.
    void TypeShown(const RECT& field, const char* text)
    {
        const RECT area = kestrin.Area(field.left, field.top, field.right, field.bottom);
        const int before = Ink(kestrin.Screen(), area);
        ASSERT_TRUE(XTypeText(kestrin.Name(), text));
        kestrin.WaitForScreen((std::string("\"") + text + "\" typed").c_str(),
                              [&](const Surface& s) { return Ink(s, area) > before + 20; });
    }

    // NickServ's one-line answer to a line the asker sends it.
    std::string AskNickServ(LineClient& asker, const std::string& line)
    {
        const std::string from = std::string(":NickServ!services@") + AnopeServices::kHost + " NOTICE ";
        std::string answer;
        if (asker.Send("PRIVMSG NickServ :" + line))
            asker.ReadUntil([&](const std::string& l) { return l.rfind(from, 0) == 0; }, &answer);
        return answer;
    }
};

TEST_F(NickDialogsGuiTest, RegisterAsksForThePasswordAndNickServRegistersTheNick)
{
    const std::string& x = kestrin.Name();
    ASSERT_NO_FATAL_FAILURE(OpenNicksPage());
    // "Register..." is enabled (black) once the program has seen NickServ online.
    kestrin.WaitForScreen("\"Register...\" enabled", [&](const Surface& s) { return Ink(s, kestrin.Area(400, 187, 455, 199)) > 40; });
    Click(kRegister1);
    ASSERT_TRUE(kestrin.WaitForFocus("Setting a nickname password")) << "Register... showed no dialog";
    ASSERT_NO_FATAL_FAILURE(WaitForField(kPasswordField));
    ASSERT_NO_FATAL_FAILURE(TypeShown(kPasswordField, "gui-secret7"));
    kestrin.Save("gui-NickPassword.png");
    ASSERT_TRUE(XPressKey(x, "Return"));
    // Anope's "Nickname guitest registered." brings the program's box.
    ASSERT_TRUE(kestrin.WaitForFocus("Nick registered OK", std::chrono::seconds(30))) << "NickServ's answer brought no box";
    ASSERT_TRUE(XPressKey(x, "Return"));

    // Registered with the password typed: another connection identifies with it.
    LineClient asker;
    ASSERT_TRUE(asker.Connect(network.server->Port()));
    ASSERT_TRUE(asker.Register("guiasker"));
    EXPECT_TRUE(Registered(asker, "NickServ", "guitest"));
    EXPECT_NE(AskNickServ(asker, "IDENTIFY guitest gui-secret7").find("Password accepted"), std::string::npos);
}

TEST_F(NickDialogsGuiTest, ChangeTakesANickWithItsPasswordAndTheNextConnectionIdentifiesWithIt)
{
    const std::string& x = kestrin.Name();
    ASSERT_NO_FATAL_FAILURE(RegisterElsewhere("guipwd", "elsewhere-secret"));
    ASSERT_NO_FATAL_FAILURE(OpenNicksPage());
    const RECT nick1 = kestrin.Area(173, 184, 315, 202);
    const int oldNick = Ink(kestrin.Screen(), nick1);
    Click(kChange1);
    ASSERT_TRUE(kestrin.WaitForFocus("Change nickname")) << "Change... showed no dialog";
    ASSERT_NO_FATAL_FAILURE(WaitForField(kNicknameField));
    ASSERT_NO_FATAL_FAILURE(TypeShown(kNicknameField, "guipwd"));
    ASSERT_TRUE(XPressKey(x, "Tab"));
    ASSERT_NO_FATAL_FAILURE(TypeShown(kChangePasswordField, "elsewhere-secret"));
    kestrin.Save("gui-NickChange.png");
    ASSERT_TRUE(XPressKey(x, "Return"));
    kestrin.WaitForScreen("the new nick on the Nicks page", [&](const Surface& s) {
        return !WindowShows(x, "Change nickname") && Ink(s, nick1) > 20 && Ink(s, nick1) != oldNick;
    });
    Click(kCloseBox);
    kestrin.WaitForScreen("the preferences window closed", [&](const Surface& s) {
        return CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, kestrin.Area(20, 100, 500, 400)) > 100000;
    });

    // "/quit" typed into the command line, then connected again under the new nick: the
    // program identifies with the dialog's password once NickServ is seen, and anope calls the
    // nick identified (status 3).
    LineClient asker;
    ASSERT_TRUE(asker.Connect(network.server->Port()));
    ASSERT_TRUE(asker.Register("guiasker"));
    const RECT& line = screen.commandLine;
    ASSERT_TRUE(XClickAt(x, (line.left + line.right) / 2, line.bottom - 10));
    ASSERT_TRUE(XTypeText(x, "/quit"));
    ASSERT_TRUE(XPressKey(x, "Return"));
    std::string online;
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
        online.clear();
        return asker.Send("ISON guitest") &&
               asker.ReadUntil([](const std::string& l) { return l.find(" 303 ") != std::string::npos; }, &online) &&
               online.find("guitest") == std::string::npos;
    })) << "the program did not quit: " << online;
    ASSERT_NO_FATAL_FAILURE(ConnectAndActivateCommandLine(kestrin, screen));
    std::string status;
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(60), [&] {
        status = AskNickServ(asker, "STATUS guipwd");
        return status.find("STATUS guipwd 3 guipwd") != std::string::npos;
    })) << "the program did not identify as guipwd: " << status;
}
