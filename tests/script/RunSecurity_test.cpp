#include "script/RunSecurity.h"

#include "Framework.h"
#include "base/RegistryStore.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "script/Variable.h"
#include "support/HeadlessBoxes.h"
#include "support/MessageRecorder.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class RecordingSink : public COutputBuffer {
public:
    void Write(CellText line) override
    {
        lines.push_back(line.GetPlainText().c_str());
        cells.push_back(std::move(line));
    }
    Lines lines;
    std::vector<CellText> cells;
};

const char* const Failure = "! Attempt to run the program %s failed. Always specify the full path and extension (.exe).";

std::string FailureLine(const std::string& program)
{
    std::string line = Failure;
    line.replace(line.find("%s"), 2, program);
    return line;
}

// Waits (bounded) for a condition that a started program brings about.
bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Preferences in a fresh config folder (they own the run-security list), and a folder of small
// programs, each of which writes its process id and its arguments, one a line, to a marker file.
class RunSecurityTest : public ::testing::Test {
protected:
    RunSecurityTest()
    {
        m_app.SetRegistryKey("Orvanne");
        MakePrefs();
    }
    ~RunSecurityTest() override
    {
        g_state.userPrefs = nullptr;
        m_prefs.reset();
    }

    void MakePrefs()
    {
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        m_prefs = std::make_unique<CUserPrefs>();
        m_prefs->m_Colour[13] = 9;
        m_prefs->m_Colour[14] = 4;
        g_state.userPrefs = m_prefs.get();
    }

    // What the next run of the program would read.
    void NextRun()
    {
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
        MakePrefs();
    }

    // A program at the relative path that writes the marker of that name; its full path back.
    std::string MakeProgram(const std::string& relative, const std::string& marker, const std::string& before = "")
    {
        const std::string markerPath = m_dir / marker;
        m_dir.Write(relative, "#!/bin/sh\n" + before + "printf '%s\\n' \"$$\" \"$@\" > '" + markerPath +
                                  ".tmp'\nmv '" + markerPath + ".tmp' '" + markerPath + "'\n");
        const std::string path = m_dir / relative;
        chmod(path.c_str(), 0755);
        return path;
    }

    // The marker's lines once the program wrote it (the process id first); empty after the wait.
    Lines Marker(const std::string& marker)
    {
        if (!WaitFor([&] { return m_dir.Exists(marker); }))
            return {};
        Lines lines;
        std::istringstream in(m_dir.Read(marker));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The arguments that the program got, without its process id.
    Lines Arguments(const std::string& marker)
    {
        Lines lines = Marker(marker);
        if (lines.empty()) {
            ADD_FAILURE() << marker << " never written";
            return {};
        }
        lines.erase(lines.begin());
        return lines;
    }

    Lines Run(const std::string& program, const std::string& parameters = "")
    {
        RecordingSink sink;
        g_runSecurity->RunProgram(program.c_str(), parameters.c_str(), &sink);
        return sink.lines;
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    TempDir m_dir;
};

TEST_F(RunSecurityTest, EachAnswerStartsOrRefusesAndOnlyYesAllowsForGood)
{
    enum { NoBox = 0, Closed = -1 };
    struct Case {
        const char* name;
        const char* program;  // relative to the folder; made unless it is missing
        bool exists;
        int answer;
        bool starts;
        bool failureLine;
        bool allowedAfter;
    };
    const Case cases[] = {
        {"yes", "yes.sh", true, IDYES, true, false, true},
        {"no", "no.sh", true, IDNO, true, false, false},
        {"cancel", "cancel.sh", true, IDCANCEL, false, false, false},
        {"closed", "closed.sh", true, Closed, false, false, false},
        {"missing, yes", "missing.sh", false, IDYES, false, true, true},
        {"missing, no", "missing2.sh", false, IDNO, false, true, false},
        {"missing, cancel", "missing3.sh", false, IDCANCEL, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marker = std::string(c.program) + ".ran";
        const std::string program = c.exists ? MakeProgram(c.program, marker) : m_dir / c.program;
        HeadlessDisplay* display = HeadlessDisplay::Active();
        ASSERT_NE(display, nullptr);
        display->ResetRecords();
        display->SetUnexpectedBoxHandler(nullptr);
        if (c.answer != Closed)
            display->QueueBoxAnswer(c.answer);

        const Lines lines = Run(program, "a b");

        const std::vector<HeadlessBox> boxes = display->Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].expected, c.answer != Closed);
        EXPECT_EQ(boxes[0].type, UINT(MB_YESNOCANCEL | MB_DEFBUTTON3));
        EXPECT_EQ(lines, c.failureLine ? Lines{FailureLine(program)} : Lines{});
        EXPECT_EQ(g_runSecurity->IsAllowed(program.c_str()), c.allowedAfter);
        if (c.starts)
            EXPECT_EQ(Arguments(marker), (Lines{"a", "b"}));
    }
    // What a refused start would have written has had time to appear: a program started later
    // has already written its own marker.
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    Run(MakeProgram("later.sh", "later.ran"));
    EXPECT_FALSE(Marker("later.ran").empty());
    EXPECT_FALSE(m_dir.Exists("cancel.sh.ran"));
    EXPECT_FALSE(m_dir.Exists("closed.sh.ran"));
}

TEST_F(RunSecurityTest, TheBoxNamesTheProgramAsTypedAndItsParameters)
{
    const std::string program = MakeProgram("Tool.sh", "tool.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDCANCEL);
    boxes.ExpectBox(IDCANCEL);
    Run(program, "-x file");
    Run(program);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const std::string intro = "Kestrin has been asked (either by you or a script) to launch the program ";
    const std::string rest =
        ".\n\nIf you are not sure why this is happening, you should click \"Cancel\" in case the script intends to "
        "cause damage to your files using this program.\n\nOtherwise - if you do want to allow this program to run "
        "- would you like to *always* allow it to run without being asked in future? If you are sure it is "
        "completely safe, you can allow this by clicking \"Yes\". Otherwise, click \"No\" to allow the program to "
        "run this once and be asked in future.\n\n";
    EXPECT_EQ(boxes.Shown()[0].text.str(), intro + program + " -x file" + rest);
    EXPECT_EQ(boxes.Shown()[1].text.str(), intro + program + rest);
    EXPECT_EQ(boxes.Shown()[0].caption, "Kestrin");
}

TEST_F(RunSecurityTest, AProgramOfFourCharactersFailsWithoutAsking)
{
    HeadlessBoxes boxes;  // fails the test on any box
    RecordingSink sink;
    g_runSecurity->RunProgram("calc", "", &sink);
    ASSERT_EQ(sink.lines, Lines{FailureLine("calc")});
    // The "!" in colour slot 14, the advice in slot 13.
    const CellText& line = sink.cells[0];
    EXPECT_EQ(line.GetCell(line.Find("!", 0))->colour & 0x0F, 4);
    EXPECT_EQ(line.GetCell(line.Find("Always", 0))->colour & 0x0F, 9);
}

// On this system a path in other capitals names another file: only the path as allowed starts
// without asking.
TEST_F(RunSecurityTest, AfterYesOnlyThePathAsAllowedStartsWithoutAsking)
{
    const std::string program = MakeProgram("Allowed.sh", "allowed.ran");
    const std::string other = MakeProgram("ALLOWED.SH", "other.ran");
    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDYES);
        EXPECT_EQ(Run(program), Lines{});
        EXPECT_FALSE(Marker("allowed.ran").empty());
    }
    std::remove((m_dir / "allowed.ran").c_str());
    {
        HeadlessBoxes none;
        EXPECT_EQ(Run(program, "again"), Lines{});
        EXPECT_EQ(Arguments("allowed.ran"), Lines{"again"});
        EXPECT_TRUE(none.Shown().empty());
    }
    HeadlessBoxes asked;
    asked.ExpectBox(IDCANCEL);
    EXPECT_EQ(Run(other), Lines{});
    ASSERT_EQ(asked.Shown().size(), 1u);
    EXPECT_NE(asked.Shown()[0].text.Find("ALLOWED.SH"), -1);
    EXPECT_FALSE(g_runSecurity->IsAllowed(other.c_str()));
    EXPECT_FALSE(m_dir.Exists("other.ran"));
}

TEST_F(RunSecurityTest, AfterNoTheNextRunAsksAgain)
{
    const std::string program = MakeProgram("once.sh", "once.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDCANCEL);
    Run(program);
    EXPECT_FALSE(Marker("once.ran").empty());
    Run(program);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

// Two programs whose names differ only in case: the one typed is the one started.
TEST_F(RunSecurityTest, TheProgramStartsAsTypedNotLowerCased)
{
    const std::string upper = MakeProgram("Prog.sh", "upper.ran");
    MakeProgram("prog.sh", "lower.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);
    Run(upper);
    EXPECT_FALSE(Marker("upper.ran").empty());
    EXPECT_FALSE(m_dir.Exists("lower.ran"));
}

// The program's path is never cut at a blank, and the parameters split at blanks with double
// quotes grouping.
TEST_F(RunSecurityTest, APathWithCapitalsAndABlankStartsWithItsArgumentsSplit)
{
    // A program at the path's first word must not be the one that runs.
    MakeProgram("My", "decoy.ran");
    const std::string program = MakeProgram("My Tools/Run Me.sh", "blank.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    EXPECT_EQ(Run(program, "one \"two words\"  three"), Lines{});
    EXPECT_EQ(Arguments("blank.ran"), (Lines{"one", "two words", "three"}));
    EXPECT_FALSE(m_dir.Exists("decoy.ran"));
}

// RunProgram returns while the program still runs, and once it ends it leaves no zombie.
TEST_F(RunSecurityTest, TheProgramIsNotWaitedForAndIsReapedWhenItEnds)
{
    const std::string go = m_dir / "go";
    const std::string program =
        MakeProgram("waits.sh", "waits.ran", "i=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    Run(program);
    EXPECT_FALSE(m_dir.Exists("waits.ran"));
    m_dir.Write("go", "");
    const Lines ran = Marker("waits.ran");
    ASSERT_FALSE(ran.empty());
    const pid_t pid = pid_t(std::stol(ran[0]));
    // A zombie still answers signal 0; a reaped process is gone.
    EXPECT_TRUE(WaitFor([pid] { return kill(pid, 0) != 0 && errno == ESRCH; })) << "process " << pid;
}

TEST_F(RunSecurityTest, AnAllowedProgramIsStoredWhenThePreferencesAreSavedAndLoadsAgain)
{
    const std::string program = MakeProgram("Saved.sh", "saved.ran");
    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDYES);
        Run(program);
        EXPECT_FALSE(Marker("saved.ran").empty());
        std::remove((m_dir / "saved.ran").c_str());
    }
    m_prefs->Save();
    EXPECT_EQ(m_app.GetProfileInt("AllowRun", "Count", -1), 1u);
    EXPECT_EQ(m_app.GetProfileString("AllowRun", "00000000Pathname", ""), CString(program.c_str()));

    NextRun();
    EXPECT_TRUE(g_runSecurity->IsAllowed(program.c_str()));
    HeadlessBoxes none;
    Run(program);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_FALSE(Marker("saved.ran").empty());
}

// A hand-edited section: empty entries and repeats are dropped and the next save writes the list
// clean; an absurd count does not keep loading busy.
TEST_F(RunSecurityTest, ADamagedSectionLoadsWhatItCanAndIsWrittenClean)
{
    m_app.WriteProfileInt("AllowRun", "Count", 5);
    m_app.WriteProfileString("AllowRun", "00000000Pathname", "/opt/A/Tool");
    m_app.WriteProfileString("AllowRun", "00000001Pathname", "");
    m_app.WriteProfileString("AllowRun", "00000002Pathname", "/opt/b/other");
    m_app.WriteProfileString("AllowRun", "00000003Pathname", "/opt/A/Tool");
    m_app.WriteProfileString("AllowRun", "00000004Pathname", "/opt/a/tool");
    NextRun();
    EXPECT_TRUE(g_runSecurity->IsAllowed("/opt/A/Tool"));
    EXPECT_TRUE(g_runSecurity->IsAllowed("/opt/a/tool"));
    EXPECT_FALSE(g_runSecurity->IsAllowed("/OPT/a/tool"));
    EXPECT_TRUE(g_runSecurity->IsAllowed("/opt/b/other"));
    m_prefs->Save();
    EXPECT_EQ(m_app.GetProfileInt("AllowRun", "Count", -1), 3u);
    EXPECT_EQ(m_app.GetProfileString("AllowRun", "00000000Pathname", ""), "/opt/A/Tool");
    EXPECT_EQ(m_app.GetProfileString("AllowRun", "00000001Pathname", ""), "/opt/b/other");
    EXPECT_EQ(m_app.GetProfileString("AllowRun", "00000002Pathname", ""), "/opt/a/tool");
    EXPECT_EQ(m_app.GetProfileString("AllowRun", "00000003Pathname", "gone"), "gone");

    m_app.WriteProfileInt("AllowRun", "Count", 2000000000);
    NextRun();
    EXPECT_TRUE(g_runSecurity->IsAllowed("/opt/b/other"));
}

// The box's loop handles what waits, and that may take the list away (exit) or ask about the same
// program again; the answer then goes only to the list that is left, and once.
TEST_F(RunSecurityTest, WhatTheBoxsLoopRunsLeavesTheListWhole)
{
    const UINT DeletePrefs = WM_USER + 1, RunAgain = WM_USER + 2;
    MessageLog log{{}};
    RecordingWnd window(log, "busy");
    ASSERT_TRUE(window.CreateTop(RECT{0, 0, 100, 100}));
    // Started twice: each start adds a line.
    const std::string starts = m_dir / "twice.log";
    m_dir.Write("Twice.sh", "#!/bin/sh\necho \"$1\" >> '" + starts + "'\n");
    const std::string program = m_dir / "Twice.sh";
    chmod(program.c_str(), 0755);
    window.handler = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == DeletePrefs) {
            g_state.userPrefs = nullptr;
            m_prefs.reset();
        } else if (message == RunAgain) {
            Run(program, "inner");
        } else {
            return false;
        }
        return true;
    };

    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDYES);  // the inner box is answered first
        boxes.ExpectBox(IDYES);
        window.PostMessage(RunAgain, 0, 0);
        Run(program, "outer");
        EXPECT_EQ(boxes.Shown().size(), 2u);
    }
    EXPECT_TRUE(WaitFor([&] { return m_dir.Read("twice.log").size() == std::string("inner\nouter\n").size(); }));
    m_prefs->Save();
    EXPECT_EQ(m_app.GetProfileInt("AllowRun", "Count", -1), 1u);

    const std::string other = MakeProgram("Other.sh", "other.ran");
    {
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDYES);
        window.PostMessage(DeletePrefs, 0, 0);
        Run(other);
    }
    EXPECT_EQ(g_runSecurity, nullptr);
    EXPECT_FALSE(Marker("other.ran").empty());
    window.DestroyWindow();
}

// The preferences make the one instance and take it away with them.
TEST_F(RunSecurityTest, ThePreferencesOwnTheOneInstance)
{
    ASSERT_NE(g_runSecurity, nullptr);
    g_state.userPrefs = nullptr;
    m_prefs.reset();
    EXPECT_EQ(g_runSecurity, nullptr);
}

// /Run as the user types it and as scripts issue it, through the command processor.
class RunCommandTest : public RunSecurityTest {
protected:
    RunCommandTest()
    {
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
    }

    Lines Line(const std::string& line, const char* nick = "")
    {
        RecordingSink sink;
        m_processor.ProcessLine(line.c_str(), "", nick, &sink);
        return sink.lines;
    }

    CommandProcessor m_processor;
};

TEST_F(RunCommandTest, ATypedRunStartsTheProgramWithTheRestOfTheLine)
{
    const std::string program = MakeProgram("Typed.sh", "typed.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);
    EXPECT_EQ(Line("/Run " + program + " first \"second one\""), Lines{});
    EXPECT_EQ(Arguments("typed.ran"), (Lines{"first", "second one"}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find((program + " first \"second one\".").c_str()), -1);
}

TEST_F(RunCommandTest, AScriptsRunAsksAndStartsOnlyAfterYesOrNo)
{
    struct Case {
        int answer;
        bool starts;
    };
    int n = 0;
    for (const Case& c : {Case{IDCANCEL, false}, Case{IDYES, true}, Case{IDNO, true}}) {
        const std::string marker = "script" + std::to_string(++n) + ".ran";
        const std::string program = MakeProgram("Script " + std::to_string(n) + ".sh", marker);
        HeadlessBoxes boxes;
        boxes.ExpectBox(c.answer);
        // A script's call hands typed values: the program's blank stays inside it.
        CVariable args[2];
        args[0].AddString(program.c_str());
        args[0].AddString("x");
        args[1].SetText("");
        CVariable result;
        RecordingSink sink;
        m_processor.Dispatch("Run", args, "", "", &sink, &result);
        EXPECT_EQ(sink.lines, Lines{});
        EXPECT_EQ(boxes.Shown().size(), 1u);
        if (c.starts)
            EXPECT_EQ(Arguments(marker), Lines{"x"}) << c.answer;
    }
    // A refused start would have written by now: the later starts did.
    EXPECT_FALSE(m_dir.Exists("script1.ran"));
}

TEST_F(RunCommandTest, AScriptMadeLineRunsAndAMissingProgramIsReported)
{
    const std::string program = MakeProgram("line.sh", "line.ran");
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDNO);
    EXPECT_EQ(Line("/Run " + program + " 100%", "!script"), Lines{});
    EXPECT_EQ(Arguments("line.ran"), Lines{"100%"});
    const std::string missing = m_dir / "nothing.sh";
    EXPECT_EQ(Line("/Run " + missing), Lines{FailureLine(missing)});
}

TEST_F(RunCommandTest, RunWithoutAProgramShowsTheUsage)
{
    HeadlessBoxes none;
    const Lines lines = Line("/Run");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("received incorrect parameters"), std::string::npos);
}

}  // namespace
