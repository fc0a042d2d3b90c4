// What the user types into a channel or private window, against a real ngircd and a second user:
// a plain line goes through the command processor as /msg, so that a script module's msg takes
// it; the installed modules' global variables are expanded in it; and what the user enters in the
// channel buttons' dialogs reaches the server as typed, never expanded.
#include "ClientSide.h"

#include "commands/CommandProcessor.h"
#include "core/Utilities.h"
#include "script/ModuleControl.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/Variable.h"
#include "support/CompiledFunction.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/PaneLines.h"
#include "support/ScriptCommands.h"
#include "windows/ChanWnd.h"
#include "windows/InputWnd.h"
#include "windows/MessageWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class TypedLinesTest : public ClientServerTest {
protected:
    void SetUp() override
    {
        ClientServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        commands.emplace();
        modules = std::make_unique<ModuleControl>();
        module = modules->CreateModule("Typed.KestrinModule");
    }
    void TearDown() override
    {
        // The client leaves first; its modules go before it, the commands after.
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        modules.reset();
        ClientServerTest::TearDown();
        commands.reset();
    }

    void Define(const char* name, const char* source, const std::vector<const char*>& locals)
    {
        ASSERT_TRUE(AddCompiledFunction(grammar, *module, name, source, locals));
    }

    // Both users on the server, both in #t2; the client joined first and holds its operator.
    void BothInTheChannel()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        SendIRCLine("JOIN #t2");
        ASSERT_TRUE(PumpUntil([&] { return Channel() != nullptr; }));
        ASSERT_TRUE(bob.Connect(Server().Port()));
        ASSERT_TRUE(bob.Register("bob"));
        ASSERT_TRUE(WhilePumping([&] {
            if (auto sent = bob.Send("JOIN #t2"); !sent) return sent;
            return bob.ReadUntil([](const std::string& l) { return l.find(" 366 ") != std::string::npos; });
        }));
        ASSERT_TRUE(Relayed(":bob!"));
    }
    CChanWnd* Channel() const { return client->ChannelWindow("#t2"); }

    // Typed into a window's input line and entered.
    static void Type(CInputWnd* input, const std::string& text)
    {
        input->SetWindowText(text.c_str());
        input->SendMessage(WM_CHAR, '\r', 1);
    }
    // bob reads until a line holding part arrives; the line read comes back in `line`.
    ::testing::AssertionResult BobHears(const std::string& part, std::string* line = nullptr)
    {
        return WhilePumping([&] {
            return bob.ReadUntil([&](const std::string& l) { return l.find(part) != std::string::npos; }, line);
        });
    }
    ::testing::AssertionResult Relayed(const std::string& part)
    {
        const auto& raws = client->watcher->raws;
        if (PumpUntil([&] {
                return std::any_of(raws.begin(), raws.end(), [&](const std::string& r) { return r.find(part) != std::string::npos; });
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never relayed: " << part;
    }
    static bool Shows(const COutputWnd& pane, const std::string& line)
    {
        const std::vector<std::string> lines = PaneLines(pane);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::optional<ScriptCommands> commands;
    std::unique_ptr<ModuleControl> modules;
    ScriptModule* module = nullptr;
    ScriptGrammar grammar;
    LineClient bob;
};

TEST_F(TypedLinesTest, APlainLineReachesAModulesMsgInAChannelAndInAPrivateWindow)
{
    BothInTheChannel();
    // The module's msg takes the line and sends the text on its own way.
    Define("msg", "msg <sTo,sText>\n{\n/raw PRIVMSG %sTo%:(via msg) %sText%\n}\n",
           {"sTo", "sText"});

    CChanWnd& channel = *Channel();
    Type(channel.GetInput(), "hello bob");
    EXPECT_TRUE(BobHears("PRIVMSG #t2 :(via msg) hello bob"));

    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :psst"));
    CMessageWnd* chat = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (HWND child = GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* window = dynamic_cast<CMessageWnd*>(CWnd::FromHandle(child))) chat = window;
        return chat != nullptr;
    }));
    Type(chat->GetInput(), "just us");
    EXPECT_TRUE(BobHears("PRIVMSG bob :(via msg) just us"));

    // Without the module's msg the built-in one sends the line and the window shows it as ours.
    module->RemoveFunction(module->FindFunction("msg"));
    Type(channel.GetInput(), "plain again");
    EXPECT_TRUE(BobHears("PRIVMSG #t2 :plain again"));
    EXPECT_TRUE(PumpUntil([&] { return Shows(*channel.GetPane(), "<kestrin> plain again"); }));
}

TEST_F(TypedLinesTest, AnInstalledModulesGlobalVariableIsExpandedInATypedLine)
{
    BothInTheChannel();
    module->GetGlobalVariables()->Add("sGreeting", 7);
    CVariable* value = nullptr;
    int access = 0;
    ASSERT_TRUE(module->GetGlobalVariables()->GetById(7, &value, &access));
    value->GetComponent(0).str = "good morning";

    Type(Channel()->GetInput(), "%sGreeting%, channel %sC% (100%%)");
    EXPECT_TRUE(BobHears("PRIVMSG #t2 :good morning, channel #t2 (100%)"));
}

TEST_F(TypedLinesTest, WhatTheChannelDialogsTakeReachesTheServerUnexpanded)
{
    BothInTheChannel();
    CChanWnd& channel = *Channel();
    client->dialogs.ExpectDialog("Set topic", [](DialogDriver& d) {
        d.SetText(1161, "sale 50%% %sC% end");
        d.Click(IDOK);
    });
    channel.SetTopic();
    EXPECT_TRUE(BobHears("TOPIC #t2 :sale 50%% %sC% end"));
    client->dialogs.ExpectDialog("Set channel key", [](DialogDriver& d) {
        d.SetText(1161, "k%sN%y");
        d.Click(IDOK);
    });
    channel.SetKey();
    EXPECT_TRUE(BobHears("MODE #t2 +k k%sN%y"));
}

}  // namespace
