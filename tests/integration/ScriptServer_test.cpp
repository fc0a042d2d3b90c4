// Script functions against a real ngircd and a second user: what a script's command lines send
// arrives as one line each, and an endless loop typed while connected shows the long-run tip
// while the connection goes on being served, until the Pause key ends it. A script's /Run starts a
// real program only after the user's Yes or No.
#include "ClientSide.h"

#include "commands/CommandProcessor.h"
#include "display/headless/HeadlessDisplay.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "support/CompiledFunction.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/ScriptCommands.h"
#include "support/TempDir.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs compiled script functions through the client's command processor while the client and a
// second user, bob, are registered on the same server. SetUp builds the client, its commands and a
// module. Each test then calls ConnectBoth, compiles source into that module with Define, and
// starts it by a typed line or through Dispatch. What the functions print lands in a
// RecordingSink, and what they send is looked for among the lines bob receives. Dialogs and boxes
// are answered by expectations that have to be set before the call that opens them.
class RecordingSink : public COutputBuffer {
public:
    void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
    std::vector<std::string> lines;
};

class ScriptServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the server's port is used.
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        commands.emplace();
        m_modules = std::make_unique<ModuleControl>();
        m_module = m_modules->CreateModule("Server.KestrinModule");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, with the server last. After an early return
        // from SetUp these pointers are empty and the resets do nothing.
        m_modules.reset();
        commands.reset();
        client.reset();
        NgircdTest::TearDown();
    }

    void Define(const char* name, const char* source, const std::vector<const char*>& locals = {})
    {
        ASSERT_TRUE(AddCompiledFunction(m_grammar, *m_module, name, source, locals));
    }

    std::vector<std::string> Type(const char* line)
    {
        // The sink lives only for this call, so the result holds what was written before
        // ProcessLine returned; an empty vector means the line printed nothing.
        RecordingSink sink;
        g_commandProcessor->ProcessLine(line, "", "", &sink);
        return sink.lines;
    }

    ::testing::AssertionResult BobReads(const std::string& part)
    {
        // The read blocks, so it runs while this thread pumps: the client needs its message loop
        // to go on working.
        return WhilePumping([&] {
            return bob.ReadUntil([&](const std::string& line) { return line.find(part) != std::string::npos; });
        });
    }

    bool Relayed(const std::string& part)
    {
        // Held by reference, so that lines recorded during the pumping are seen by the next check.
        const auto& raws = client->watcher->raws;
        return PumpUntil([&] {
            return std::any_of(raws.begin(), raws.end(),
                               [&](const std::string& r) { return r.find(part) != std::string::npos; });
        });
    }

    void ConnectBoth()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        ASSERT_TRUE(bob.Connect(uint16_t(Server().Port())));
        ASSERT_TRUE(bob.Register("bob"));
    }

    std::unique_ptr<ClientSide> client;
    LineClient bob;
    ScriptGrammar m_grammar;
    std::optional<ScriptCommands> commands;
    std::unique_ptr<ModuleControl> m_modules;
    ScriptModule* m_module = nullptr;
};

TEST_F(ScriptServerTest, ALineBreakInAVariableReachesTheServerAsOneLine)
{
    ConnectBoth();
    // The %sX% in the command line is replaced by the argument, so a line break in the value would
    // land in the middle of the /raw line.
    Define("Tell", "Tell<sX>\n/raw PRIVMSG bob :%sX%\n", {"sX"});
    // As a reaction would pass on text that came from someone else.
    CVariable arguments[2];
    // If the break went out as it is, the server would read a second PRIVMSG and bob would get a
    // line "injected".
    arguments[0].AddString("hello\r\nPRIVMSG bob :injected");
    arguments[1].SetText("");
    CVariable result;
    RecordingSink sink;
    g_commandProcessor->Dispatch("Tell", arguments, "", "", &sink, &result);
    // Sent after Tell on the same connection, so once bob has read the marker he has also read
    // whatever Tell sent. Only then does the absence of "injected" prove anything.
    Type("/raw PRIVMSG bob :marker");
    ASSERT_TRUE(BobReads("PRIVMSG bob :marker"));
    const auto& lines = bob.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("PRIVMSG bob :hello") != std::string::npos; }));
    // Not even the hello line may contain it: the text after the break has to be dropped, not
    // joined to the first part.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("injected"), std::string::npos) << line;
}

TEST_F(ScriptServerTest, AnEndlessLoopShowsTheTipWhileServedAndPauseEndsIt)
{
    ConnectBoth();
    Define("Spin", "Spin<> while (1) iA++;", {"iA"});
    // Nothing pumps the client between this send and Type, so the line can be handled only once
    // Type is running.
    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :while you wait"));
    bool served = false;
    // Set up beforehand because Type does not return until the loop is aborted. The wait for bob's
    // line comes first, while the tip is still open; the key then stays down as the dialog closes,
    // so that the resumed loop finds it pressed.
    client->dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        served = Relayed("while you wait");
        HeadlessDisplay::Active()->KeyDown(VK_PAUSE);
        d.Click(IDOK);
    });
    const std::vector<std::string> lines = Type("/Spin");
    // Released only after the script has ended; a key left down would still count as pressed for
    // whatever runs next.
    HeadlessDisplay::Active()->KeyUp(VK_PAUSE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[Spin] User aborted script with Pause key.");
    EXPECT_TRUE(served) << "the line bob sent was not handled while the tip was up";
    EXPECT_EQ(g_state.connected, 1);
    Type("/raw PRIVMSG bob :still here");
    EXPECT_TRUE(BobReads("PRIVMSG bob :still here"));
}

TEST_F(ScriptServerTest, AScriptsRunStartsAProgramAfterYesOrNoAndNothingAfterCancel)
{
    ConnectBoth();
    // The program writes its arguments to a marker file named by the first of them.
    TempDir dir;
    const std::string program = dir / "My Tools/Mark.sh";
    // The text goes to a .tmp file that is then renamed, so a marker that exists is complete. The
    // echo adds the newline that the expected contents end with.
    dir.Write("My Tools/Mark.sh", "#!/bin/sh\ncd '" + dir.Path() + "' && echo \"$2\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
    chmod(program.c_str(), 0755);
    const auto ran = [&](const std::string& marker) {
        // Waits at most 1000 times 10 ms, about ten seconds, for the separate process to finish.
        for (int i = 0; i < 1000 && !dir.Exists(marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return dir.Read(marker);
    };
    // The program's blank stays inside its value in a call; a command line names a path without one.
    Define("Launch", "Launch<sP, sM> Run <sP, sM + \" from-call\">;", {"sP", "sM"});
    // "/LaunchLine <link> once" becomes "/Run <link> once from-line", so the program gets "once"
    // as $1 and "from-line" as $2 and writes "from-line" to the file "once".
    Define("LaunchLine", "LaunchLine<sP, sM>\n/Run %sP% %sM% from-line\n", {"sP", "sM"});
    const std::string link = dir / "mark.sh";
    ASSERT_EQ(symlink(program.c_str(), link.c_str()), 0);

    const auto call = [&](const std::string& path, const char* marker) {
        CVariable arguments[2];
        // Both parameters go into the first element, one AddString each, in the order of
        // Launch<sP, sM>.
        arguments[0].AddString(path.c_str());
        arguments[0].AddString(marker);
        arguments[1].SetText("");
        CVariable result;
        RecordingSink sink;
        g_commandProcessor->Dispatch("Launch", arguments, "", "", &sink, &result);
        return sink.lines;
    };

    client->boxes.ExpectBox(IDCANCEL);
    EXPECT_EQ(call(program, "cancelled"), std::vector<std::string>{});
    // No still starts the program, but a box is expected again for the next call.
    client->boxes.ExpectBox(IDNO);
    EXPECT_EQ(Type(("/LaunchLine " + link + " once").c_str()), std::vector<std::string>{});
    EXPECT_EQ(ran("once"), "from-line\n");
    client->boxes.ExpectBox(IDYES);
    EXPECT_EQ(call(program, "allowed"), std::vector<std::string>{});
    EXPECT_EQ(ran("allowed"), "from-call\n");
    // Allowed from now on: no box.
    EXPECT_EQ(call(program, "again"), std::vector<std::string>{});
    EXPECT_EQ(ran("again"), "from-call\n");
    // Four launches, three boxes: the one after Yes asked nothing.
    EXPECT_EQ(client->boxes.Shown().size(), 3u);
    // Checked last, so a program started in spite of Cancel would have had the time of the three
    // other runs to leave its marker.
    EXPECT_FALSE(dir.Exists("cancelled")) << "started after Cancel";

    // The connection went on meanwhile.
    Type("/raw PRIVMSG bob :after the programs");
    EXPECT_TRUE(BobReads("PRIVMSG bob :after the programs"));
}

}  // namespace
