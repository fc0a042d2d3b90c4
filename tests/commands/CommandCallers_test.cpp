// The places that run command lines on the user's behalf, through the real processor: what
// reaches the server is what the item or hot spot says.
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/FriendLevel.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "dialogs/Friends.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeCommand.h"
#include "script/SystemVariables.h"
#include "script/UserMenu.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include "core/FakeNetworkWindow.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string History(const COutputWnd& pane)
{
    std::string text(4096, '\0');
    // GetText returns the length it filled in; cutting to it drops the zero padding, which would
    // otherwise make every comparison fail.
    text.resize(pane.GetText(text.data(), int(text.size())));
    return text;
}

// Sets up the globals that the command code reads, around a fake network whose lines show what
// would be sent. Tests share these globals, so whatever the constructor sets, the destructor has
// to take down again before the members go.
class CommandCallersTest : public ::testing::Test {
protected:
    CommandCallersTest()
    {
        m_app.SetRegistryKey("Orvanne");
        m_main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 300, 200, nullptr, 0);
        m_app.m_pMainWnd = &m_main;
        g_systemVariables = new SystemVariables;
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        // The echo expected in the scheme test, "* me waves", takes its nick from here.
        g_state.currentNick = "me";
        // The targets are globals and would otherwise carry over from an earlier test.
        g_menuTargetNick = g_menuTargetChannel = CString();
    }
    ~CommandCallersTest() override
    {
        // Cleared before the preferences are freed, so the global never points at a deleted
        // object.
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        delete g_systemVariables;
        g_systemVariables = nullptr;
        g_state.currentNick.Empty();
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        // Runs what the window's destruction left pending while the fixture's members still exist.
        PumpPending();
    }

    // Stores a one-item menu and loads it. The settings must be written before CUserPrefs is
    // built, since that is what reads them. A further call replaces m_prefs, so don't keep using a
    // menu from an earlier call.
    UserMenu& MenuWith(const char* name, const char* function, int confirm)
    {
        // The menu as the settings hold it, read by fresh preferences.
        m_app.WriteProfileInt("Both Menu", "Count", 1);
        m_app.WriteProfileString("Both Menu", "0Name", name);
        m_app.WriteProfileString("Both Menu", "0Function", function);
        m_app.WriteProfileInt("Both Menu", "0Confirm", confirm);
        m_app.WriteProfileInt("Both Menu", "0Owner", 0);
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
        return *m_prefs->GetUserMenu(UserMenu::Both);
    }

    // Declared before m_app, so it is constructed earlier and destroyed later, and covers the
    // application's whole life.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    CWnd m_main;
    std::unique_ptr<CUserPrefs> m_prefs;
    FakeNetworkWindow network;
};

// Keeps the plain text of every line written to it.
class LineSink : public COutputBuffer {
public:
    // Does not call the base class, so the text ends up only in lines.
    void Write(CellText line) override { lines.push_back(std::string(line.GetPlainText())); }
    std::vector<std::string> lines;
};

TEST_F(CommandCallersTest, FriendFillsTheListThatTheFriendLevelLookupAsks)
{
    m_prefs = std::make_unique<CUserPrefs>();
    g_state.userPrefs = m_prefs.get();
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"/Friend bob 5", "- bob (bob!*@*) added to friend list (in Prefs window)."},
        {"/Friend *!carol@*.example.net", "- *!carol@*.example.net (*!carol@*.example.net) added to friend list (in Prefs window)."},
        {"/Friend dave -3", "- dave (dave!*@*) added to friend list (in Prefs window)."},
        {"/Friend bob@host!x", "! bob@host!x is not a valid mask."},
    };
    for (const auto& c : cases) {
        // A new sink for each case, so the comparison also proves that each command writes exactly
        // one line.
        LineSink sink;
        g_commandProcessor->ProcessLine(c.line, "", "", &sink);
        EXPECT_EQ(sink.lines, std::vector<std::string>{c.shown}) << c.line;
    }
    CFriends& friends = *m_prefs->GetFriends();
    // Three of the four lines count, as the invalid mask adds nothing. This is an ASSERT because
    // the checks below index into the list.
    ASSERT_EQ(friends.GetCount(), 3);
    // Entries are numbered from 0 in the order they were added: bob, the carol mask, dave.
    EXPECT_EQ(friends.GetNickname(1), "*");
    EXPECT_EQ(friends.GetLevel(2), 1);  // below 1 counts as 1
    // The lookup matches whole addresses against the stored masks: bob was widened to bob!*@*, so
    // any user and host will do.
    EXPECT_EQ(FriendLevel("bob!b@anywhere"), 5);
    // Carol was added without a level and gets 1, which stays distinct from the 0 of someone
    // matching no mask.
    EXPECT_EQ(FriendLevel("x!carol@dsl.example.net"), 1);
    EXPECT_EQ(FriendLevel("eve!e@host"), 0);
}

// Answers the confirmation first with No, then with Yes. Only the second run may send, with %sC%
// replaced by the channel, %sN% by the nick, and the rest of the line sent as the kick reason.
TEST_F(CommandCallersTest, AMenuItemLineRunsWithItsTargetsFilledIn)
{
    UserMenu& menu = MenuWith("Kick", "/kick %sC% %sN% behave", 1);
    g_menuTargetNick = "alice";
    g_menuTargetChannel = "#kestrin";
    {
        // The inner block ends this box helper before the second one is created.
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDNO);
        EXPECT_FALSE(menu.OnCommand(0x512C));
        EXPECT_TRUE(network.lines.empty());
    }
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);
    EXPECT_TRUE(menu.OnCommand(0x512C));
    EXPECT_EQ(network.lines, std::vector<std::string>{"KICK #kestrin alice :behave"});
}

// The function is a bare command name with no slash or placeholders, so the channel and nick have
// to come from the menu targets. Confirm is 0, so no box is expected.
TEST_F(CommandCallersTest, AMenuItemByNameGetsTheTargetsAsItsArguments)
{
    UserMenu& menu = MenuWith("Op", "op", 0);
    g_menuTargetNick = "alice";
    g_menuTargetChannel = "#kestrin";
    EXPECT_TRUE(menu.OnCommand(0x512C));
    EXPECT_EQ(network.lines, std::vector<std::string>{"MODE #kestrin +o alice"});
    // Without targets the command refuses; nothing goes out.
    network.lines.clear();
    g_menuTargetNick = g_menuTargetChannel = CString();
    // Still true although nothing is sent: the result tells that the item was handled, not that
    // the command succeeded.
    EXPECT_TRUE(menu.OnCommand(0x512C));
    EXPECT_TRUE(network.lines.empty());
}

TEST_F(CommandCallersTest, ASchemeCommandHotSpotRunsItsLineAndEchoesInThePane)
{
    CScheme scheme;
    auto* command = new CSchemeCommand("Wave", &scheme);
    scheme.AddItem(command);
    command->SetCommand("/me #kestrin waves");
    COutputWnd pane(1);
    command->Run(&pane);
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the A and C of ACTION are hex digits.
    EXPECT_EQ(network.lines, std::vector<std::string>{"PRIVMSG #kestrin :\x01" "ACTION waves\x01"});
    EXPECT_EQ(History(pane), "-> #kestrin * me waves\r\n");
}

TEST_F(CommandCallersTest, TheServicesHostIsASettingAndEmptyMeansTheNickAlone)
{
    COutputBuffer nowhere;
    m_app.WriteProfileString("Services", "Host", "services.example.net");
    g_commandProcessor->ProcessLine("/ns identify pw", "", "", &nowhere);
    // Changed while the same processor stays in place, so the host has to be read when a command
    // runs and not once at start-up.
    m_app.WriteProfileString("Services", "Host", "");
    g_commandProcessor->ProcessLine("/chanserv op #a", "", "", &nowhere);
    // One comparison covers both commands, so it checks their order too, and that the short /ns
    // and the full /chanserv each reach the right service.
    EXPECT_EQ(network.lines, (std::vector<std::string>{"PRIVMSG NickServ@services.example.net :identify pw",
                                                       "PRIVMSG ChanServ :op #a"}));
}

}  // namespace
