// A script module installed from its file against a real ngircd: its start-up
// function runs at once, and what it sends is heard by another user.
#include "ClientSide.h"

#include "commands/CommandProcessor.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "support/CompiledFunction.h"
#include "support/LineClient.h"
#include "support/MemoryFile.h"
#include "support/NgircdTest.h"
#include "support/ScriptCommands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Puts the client under test and bob, a plain line client, on the same ngircd. A module goes from
// source text to a file on disk and through the client's own install path, and bob's socket is the
// proof that it ran.
class ModuleInstallTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it is
        // checked here before the server's port is asked for.
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        commands.emplace();
    }
    void TearDown() override
    {
        // Taken down in reverse order of creation, and before the base's turn. After a skipped
        // SetUp both are still empty, and reset does nothing.
        commands.reset();
        client.reset();
        NgircdTest::TearDown();
    }

    // A module file as another user would pass it on: one compiled start-up function.
    std::string WriteModule(const char* name, const char* function, const char* source)
    {
        ScriptModule module;
        module.SetName(name);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(AddCompiledFunction(m_grammar, module, function, source));
        module.GetFunction(module.FindFunction(function))->SetSource(source);
        MemoryFile out;
        module.Write(out);
        // The file name is fixed whatever the module is called, so a second call in one test would
        // write to the same path.
        m_files.Write("Greeter.KestrinModule", out.Bytes());
        return m_files / "Greeter.KestrinModule";
    }

    ::testing::AssertionResult BobReads(const std::string& part)
    {
        // The wait is wrapped in WhilePumping so that the client's messages are still handled
        // while bob reads. The part may stand anywhere in the line.
        return WhilePumping([&] {
            return bob.ReadUntil([&](const std::string& line) { return line.find(part) != std::string::npos; });
        });
    }

    std::unique_ptr<ClientSide> client;
    std::optional<ScriptCommands> commands;
    LineClient bob;
    ScriptGrammar m_grammar;
    TempDir m_files;
};

TEST_F(ModuleInstallTest, AnInstalledModulesStartUpFunctionJoinsAndGreetsAChannel)
{
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    ASSERT_TRUE(bob.Connect(uint16_t(Server().Port())));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(bob.Send("JOIN #greet"));
    // Bob waits for his own JOIN to come back before the module is installed; a greeting sent
    // before he is in the channel would never reach him.
    ASSERT_TRUE(BobReads("JOIN"));

    const std::string path =
        WriteModule("Greeter", "GreeterInit", "GreeterInit<> {\n/join #greet\n/msg #greet hello from a module\n}");
    ScriptModule* installed = g_state.userPrefs->GetModules()->Install(path.c_str());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->GetName(), "Greeter");
    // The colon and the exclamation mark tie the match to a sender's prefix, so a line that merely
    // mentions the nick does not count.
    EXPECT_TRUE(BobReads(":kestrin!"));
    EXPECT_TRUE(BobReads("PRIVMSG #greet :hello from a module"));
    EXPECT_TRUE(client->boxes.Shown().empty());
}

}  // namespace
