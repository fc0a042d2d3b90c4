/*
 * Starts real programs through CreateProcess and StartProgram and checks how a Windows command
 * line becomes a program, its arguments and its working folder. Most tests run a small shell
 * script that writes its arguments to a file, one per line, and then compare that file with what
 * should have arrived. Run waits for the end and returns the exit code, while FailureOf expects
 * that nothing starts and returns the last error. All of it takes place in a temporary folder made
 * current, so relative names and output files stay there.
 */
#include "base/FileSystem.h"
#include "base/LastError.h"
#include "base/Process.h"
#include "base/ProcessStart.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Limit for a wait in milliseconds, reached only when a program hangs.
constexpr DWORD kReaper = 10000;

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.MakeCurrent();
        // Writes its arguments, one per line, to the file named by the first.
        Script("Tools/Arg Writer", "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n");
    }

    // Write alone does not make the file executable, and a later test relies on that; the mode set
    // here is what lets the script start.
    void Script(const std::string& relative, const std::string& text)
    {
        dir.Write(relative, text);
        chmod((dir / relative).c_str(), 0755);
    }

    // Runs to the end and returns the exit code (or a failure).
    DWORD Run(LPCTSTR application, LPCTSTR commandLine, LPCTSTR folder = nullptr)
    {
        STARTUPINFO startup = {sizeof startup, 0, 0};
        PROCESS_INFORMATION info = {};
        if (!CreateProcess(application, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                           folder, &startup, &info)) {
            ADD_FAILURE() << "CreateProcess failed: " << GetErrorText(GetLastError()).c_str();
            // A recorded failure does not leave the function, so a value that no test expects as
            // an exit code is returned.
            return DWORD(-1);
        }
        EXPECT_NE(info.dwProcessId, 0u);
        // The wait has to come first: asked earlier, GetExitCodeProcess could report STILL_ACTIVE
        // instead of the real code.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, kReaper), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        EXPECT_TRUE(CloseHandle(info.hThread));
        EXPECT_TRUE(CloseHandle(info.hProcess));
        return code;
    }

    DWORD FailureOf(LPCTSTR application, LPCTSTR commandLine, LPCTSTR folder = nullptr)
    {
        PROCESS_INFORMATION info = {};
        // Clearing the error first keeps one left by an earlier call from passing as the result.
        SetLastError(0);
        EXPECT_FALSE(CreateProcess(application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, nullptr,
                                   &info));
        return GetLastError();
    }

    TempDir dir;
};

}  // namespace

TEST_F(ProcessTest, ExitCodesComeBack)
{
    EXPECT_EQ(Run(nullptr, "/bin/sh -c \"exit 3\""), 3u);
    // The shell ends itself with SIGTERM, signal 15, and a death by signal is reported as 128 plus
    // its number, here 143.
    EXPECT_EQ(Run(nullptr, "sh -c \"kill -TERM $$\""), 128u + 15u);  // found along PATH
}

TEST_F(ProcessTest, WordsReachTheProgramAsSplit)
{
    // The escaped quote stays in its word as a plain quote, and the empty pair of quotes is an
    // argument of its own, which gives the blank last line.
    EXPECT_EQ(Run(nullptr, "\"tools\\ARG WRITER\" out.txt plain \"two words\" say\\\"hi \"\""), 0u);
    EXPECT_EQ(dir.Read("out.txt"), "plain\ntwo words\nsay\"hi\n\n");
}

TEST_F(ProcessTest, AnUnquotedProgramPathWithBlanksIsFound)
{
    // The first word, tools\arg, names nothing, so the blank has to be taken as part of the
    // program's name; out.txt is then the first argument.
    EXPECT_EQ(Run(nullptr, "tools\\arg writer out.txt a b"), 0u);
    EXPECT_EQ(dir.Read("out.txt"), "a\nb\n");
}

TEST_F(ProcessTest, ApplicationNameLeadsAndItsCopyInTheCommandLineIsSkipped)
{
    // The blank in this name matters: unquoted, it splits into downloads\got and file.txt, and
    // neither word names an existing file. Quoted, it stays one word that does.
    dir.Write("Downloads/Got File.txt", "data");
    // As a helper program is started: application, then application + " " + the file, unquoted.
    EXPECT_EQ(Run("tools\\arg writer", "TOOLS\\ARG WRITER out.txt downloads\\got file.txt"), 0u);
    // The Windows-style path of an existing file arrives as this system's path; other words unchanged.
    EXPECT_EQ(dir.Read("out.txt"), "downloads\\got\nfile.txt\n");

    EXPECT_EQ(Run("tools\\arg writer", "tools\\arg writer out.txt \"downloads\\got file.txt\" c:\\nothing\\here"), 0u);
    EXPECT_EQ(dir.Read("out.txt"), "Downloads/Got File.txt\nc:\\nothing\\here\n");

    // The copy of the application name is skipped in its quoted form as well, so out.txt is still
    // the first argument.
    EXPECT_EQ(Run("tools\\arg writer", "\"tools\\arg writer\" out.txt x"), 0u);
    EXPECT_EQ(dir.Read("out.txt"), "x\n");
}

TEST_F(ProcessTest, AnExeNameFindsTheProgramWithoutTheExtension)
{
    EXPECT_EQ(Run(nullptr, "Tools\\Arg Writer.EXE out.txt ok"), 0u);
    EXPECT_EQ(dir.Read("out.txt"), "ok\n");
}

TEST_F(ProcessTest, TheWorkingFolderGoesThroughThePathMapping)
{
    dir.MakeFolder("Work Here");
    // Combines a drive letter, the wrong case and a trailing separator; all three must be resolved
    // before the folder can be entered.
    const std::string folder = "C:" + dir.Path() + "\\work here\\";
    EXPECT_EQ(Run(nullptr, "/bin/sh -c \"pwd > where.txt\"", folder.c_str()), 0u);
    EXPECT_EQ(dir.Read("Work Here/where.txt"), dir / "Work Here\n");
}

TEST_F(ProcessTest, TheProgramGetsNoDescriptorsOfOursAndAnEmptyInput)
{
    const int fd = open((dir / "held.txt").c_str(), O_CREAT | O_WRONLY, 0644);  // inheritable
    // Number 50 is fixed so that the script can name it. A duplicate made by dup2 does not close
    // on exec, so the program would inherit it unless the start code prevents that.
    ASSERT_GE(dup2(fd, 50), 0);
    close(fd);
    // cat returns at once only if its input is empty; with our own input it could wait for more.
    EXPECT_EQ(Run(nullptr, "/bin/sh -c \"if [ -e /proc/$$/fd/50 ]; then echo open; else echo closed; fi > fd.txt; "
                           "cat > input.txt\""),
              0u);
    close(50);
    EXPECT_EQ(dir.Read("fd.txt"), "closed\n");
    EXPECT_EQ(dir.Read("input.txt"), "");
}

TEST_F(ProcessTest, ARunningProgramIsStillActive)
{
    PROCESS_INFORMATION info = {};
    // The program runs until the file go appears, so the test decides when it ends and does not
    // depend on timing.
    ASSERT_TRUE(CreateProcess(nullptr, "/bin/sh -c \"while [ ! -e go ]; do sleep 0.01; done; exit 5\"", nullptr,
                              nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    DWORD code = 0;
    // A timeout of zero only asks for the state and does not wait.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    dir.Write("go", "");
    ASSERT_EQ(WaitForSingleObject(info.hThread, kReaper), WAIT_OBJECT_0);  // either handle waits
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

TEST_F(ProcessTest, FailuresSetTheLastErrorAndStartNothing)
{
    // Written without the right to execute. If it ran all the same, ran.txt would give it away.
    dir.Write("Tools/not executable", "#!/bin/sh\ntouch ran.txt\n");
    EXPECT_EQ(FailureOf(nullptr, "tools\\no such program x"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FailureOf(nullptr, "nofolder\\program"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FailureOf(nullptr, "\"no such folder\\program\" x"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FailureOf(nullptr, "nosuchprogram-kestrin"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FailureOf(nullptr, "\"tools\\not executable\""), ERROR_ACCESS_DENIED);
    // The program itself exists, so this error is about the working folder.
    EXPECT_EQ(FailureOf(nullptr, "/bin/true", "no such folder"), ERROR_DIRECTORY);
    EXPECT_EQ(FailureOf(nullptr, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(FailureOf("tools\\missing", "tools\\missing a"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(dir.Exists("ran.txt"));
}

TEST_F(ProcessTest, StartProgramPassesEachArgumentWhole)
{
    // These reach the program as a list, so quotes and blanks need no escaping and are not split
    // again. The program's name still goes through the path mapping.
    const std::vector<std::string> arguments{"out.txt", "-rf", "two words", "say\"hi", "c:\\x", ""};
    HANDLE process = StartProgram("tools\\ARG WRITER", arguments);
    ASSERT_NE(process, nullptr) << GetErrorText(GetLastError()).c_str();
    EXPECT_EQ(WaitForSingleObject(process, kReaper), WAIT_OBJECT_0);
    // Starts at 1 so that a call that leaves it alone does not look like success.
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_EQ(dir.Read("out.txt"), "-rf\ntwo words\nsay\"hi\nc:\\x\n\n");

    SetLastError(0);
    EXPECT_EQ(StartProgram("tools\\missing", {}), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(StartProgram("", {}), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}
