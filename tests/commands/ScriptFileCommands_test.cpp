// The file commands of scripts through the real processor, in a program folder of the test's own:
// a file worked through its handle, typed lines, hostile names refused with one line and nothing
// touched outside "Script files", every kind of line end read right and written back with CR LF
// (also across the read pieces of a long file), and a close that cannot write keeping the old file.
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/ScriptCalls.h"
#include "core/Utilities.h"
#include "script/ScriptFiles.h"
#include "script/Variable.h"
#include "support/TempDir.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Every file under the folder with its contents.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders get an entry too, so a folder that a refused command created would show up when
        // two trees are compared, even if it stayed empty.
        std::string contents = "<folder>";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), {});
        }
        tree[entry.path().string()] = contents;
    }
    return tree;
}

// Points the global program folder and script file table at a fresh temporary folder for each
// test. A new ScriptFiles per test is what lets the tests expect their first handle to be 4096.
// m_home is declared first, so the folder outlives the processor and the caller that work in it.
class FileCommandsTest : public ::testing::Test {
protected:
    FileCommandsTest()
    {
        m_savedFolder = g_programFolder;
        m_home.MakeFolder("Kestrin");
        g_programFolder = CString(m_home / "Kestrin") + "\\";
        g_scriptFiles = new ScriptFiles;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
    }
    ~FileCommandsTest() override
    {
        // The table goes while g_programFolder still names the test's own folder; the saved folder
        // comes back last, so later tests in the same process see the old value.
        delete g_scriptFiles;
        g_scriptFiles = nullptr;
        g_programFolder = m_savedFolder;
    }

    Answer Call(const char* word, const std::vector<Arg>& args) { return m_caller.Call(word, args, "#kestrin"); }
    Answer Typed(const std::string& line) { return m_caller.Typed(line, "#kestrin"); }

    std::string OnDisk(const std::string& name) const { return m_home.Read("Kestrin/Script files/" + name); }
    void PutOnDisk(const std::string& name, const std::string& contents) const
    {
        m_home.Write("Kestrin/Script files/" + name, contents);
    }
    Lines InFolder() const { return m_home.List("Kestrin/Script files"); }

    TempDir m_home;

private:
    CommandProcessor m_processor;
    ScriptCaller m_caller{m_processor};
    CString m_savedFolder;
};

TEST_F(FileCommandsTest, AScriptWorksAFileThroughItsHandle)
{
    // The steps run in order and build on each other. A write at an index below the line count
    // replaces that line, at the count it appends, and beyond it or below zero it answers 0: with
    // two lines stored, index 0 turns "first" into "First". Handles count up and are not reused
    // after a close, and the failed open of missing.txt takes none, so the next open gets 4097.
    const struct {
        const char* word;
        std::vector<Arg> args;
        const char* value;
    } steps[] = {
        {"FileNew", {"notes.txt"}, "i:4096"},
        {"FileWriteLine", {4096, 1, "past the end"}, "i:0"},
        {"FileWriteLine", {4096, 0, "first"}, "i:1"},
        {"FileWriteLine", {4096, 1, "second  line "}, "i:1"},
        {"FileWriteLine", {4096, 0, "First"}, "i:1"},
        {"FileWriteLine", {4096, -1, "before"}, "i:0"},
        {"FileNumLines", {4096}, "i:2"},
        {"FileReadLine", {4096, 1}, "s:second  line "},
        {"FileReadLine", {4096, -1}, "s:"},
        {"FileReadLine", {4096, 2}, "s:"},
        {"FileReadLine", {4097, 0}, "s:"},
        {"FileNumLines", {4097}, "i:0"},
        {"FileWriteLine", {4097, 0, "x"}, "i:0"},
        {"FileClose", {4096}, "i:1"},
        {"FileClose", {4096}, "i:0"},
        {"FileNumLines", {4096}, "i:0"},
        {"FileOpen", {"missing.txt"}, "i:0"},
        {"FileOpen", {"notes.txt"}, "i:4097"},
        {"FileReadLine", {4097, 0}, "s:First"},
        {"FileRename", {"notes.txt", "kept.txt"}, "i:1"},
        {"FileRename", {"notes.txt", "again.txt"}, "i:0"},
        {"FileDelete", {"kept.txt"}, "i:1"},
        {"FileDelete", {"kept.txt"}, "i:0"},
        {"FileNew", {"other.txt"}, "i:4098"},
    };
    // Iterating by reference matters: the step number in the failure message is the distance from
    // the start of the array, which a copy would not give.
    for (const auto& step : steps) {
        const Answer answer = Call(step.word, step.args);
        EXPECT_EQ(answer.value, step.value) << step.word << " step " << (&step - steps);
        EXPECT_TRUE(answer.shown.empty()) << step.word;
        // Checked after refused writes as well as accepted ones: lines stay in memory, and the
        // file on disk stays empty until the handle is closed.
        if (std::string(step.word) == "FileWriteLine")
            EXPECT_EQ(OnDisk("notes.txt"), "") << "written before the close";
        if (std::string(step.word) == "FileClose" && answer.value == "i:1")
            EXPECT_EQ(OnDisk("notes.txt"), "First\r\nsecond  line \r\n");
    }
    // other.txt is listed although its handle was not closed, so FileNew puts the file on disk at
    // once.
    EXPECT_EQ(InFolder(), (Lines{"other.txt"}));
}

TEST_F(FileCommandsTest, TypedLinesWorkTheSameWay)
{
    // The last text argument takes the rest of the line, so names and lines may hold blanks.
    // Leaving the text out writes an empty line, which is why the closed file ends in two CR LF
    // pairs.
    const struct {
        const char* line;
        const char* value;
    } steps[] = {
        {"/FileNew my notes.txt", "i:4096"},
        {"/FileWriteLine 4096 0 a line with  two blanks", "i:1"},
        {"/FileWriteLine 4096 1", "i:1"},
        {"/FileNumLines 4096 ", "i:2"},
        {"/FileReadLine 4096 0", "s:a line with  two blanks"},
        {"/FileClose 4096", "i:1"},
        {"/fileopen my notes.txt", "i:4097"},
        {"/FileNew a.txt", "i:4098"},
        {"/FileRename a.txt b.txt", "i:1"},
        {"/FileDelete b.txt", "i:1"},
        {"/FileDelete my notes.txt", "i:1"},
    };
    for (const auto& step : steps) {
        const Answer answer = Typed(step.line);
        EXPECT_EQ(answer.value, step.value) << step.line;
        EXPECT_TRUE(answer.shown.empty()) << step.line;
        if (std::string(step.line) == "/FileClose 4096")
            EXPECT_EQ(OnDisk("my notes.txt"), "a line with  two blanks\r\n\r\n");
    }
    // Empty although 4097 and 4098 were not closed: an open handle does not keep its file from
    // being renamed or deleted.
    EXPECT_TRUE(InFolder().empty());
    // "-1" cannot be typed: the line is refused with the usage, and nothing is read.
    const Answer refused = Typed("/FileReadLine 4097 -1");
    // Handle 4097 is still open here, so the handle is not what is refused. An empty description
    // means the result was left without components, unlike "s:", the answer for a line that does
    // not exist.
    EXPECT_EQ(refused.value, "");
    ASSERT_EQ(refused.shown.size(), 1u);
    EXPECT_NE(refused.shown[0].find("received incorrect parameters"), std::string::npos);
}

std::string Refusal(const std::string& shownName)
{
    return "! The file name \"" + shownName +
           "\" was refused: scripts can only use plain names of files in the \"Script files\" folder.";
}

// Every name that is not a plain file name is refused before anything is touched, said in one
// line that names it (control bytes written out), and uses up no handle.
TEST_F(FileCommandsTest, HostileNamesAreRefusedWithOneLineAndTouchNothing)
{
    // ok.txt gives FileRename a source that exists, so only the target name can be at fault. It is
    // also the file a name cut short at its zero byte would reach.
    PutOnDisk("ok.txt", "ok\r\n");
    // One decoy lies at each level: from "Script files", "../../outside.txt" would reach this one
    // and "../outside.txt" the one in Kestrin. The folder "sub" exists so that "sub/x.txt" could
    // not fail merely for want of a folder.
    m_home.Write("outside.txt", "outside\r\n");
    m_home.Write("Kestrin/outside.txt", "outside\r\n");
    m_home.MakeFolder("Kestrin/Script files/sub");
    const auto before = Tree(m_home.Path());

    const struct {
        // A std::string keeps a zero byte inside the name; the length 12 counts "ok.txt", the zero
        // and "/../x". In the table "\x03" and "4red" are separate literals because the hex escape
        // would otherwise swallow the 4.
        std::string name;
        std::string shown;
    } names[] = {
        {"", ""},
        {".", "."},
        {"..", ".."},
        {"../outside.txt", "../outside.txt"},
        {"..\\outside.txt", "..\\outside.txt"},
        {"../../outside.txt", "../../outside.txt"},
        {"sub/x.txt", "sub/x.txt"},
        {"sub\\x.txt", "sub\\x.txt"},
        {"c:outside.txt", "c:outside.txt"},
        {"C:\\outside.txt", "C:\\outside.txt"},
        {m_home / "outside.txt", m_home / "outside.txt"},
        {"a\r\nb.txt", "a\\x0D\\x0Ab.txt"},
        {"a\x01.txt", "a\\x01.txt"},
        {"\x03" "4red.txt", "\\x034red.txt"},
        {"del\x7F.txt", "del\\x7F.txt"},
        {std::string("ok.txt\0/../x", 12), "ok.txt\\x00/../x"},
    };
    for (const auto& n : names) {
        const Lines one{Refusal(n.shown)};
        for (const char* word : {"FileNew", "FileOpen", "FileDelete"}) {
            const Answer answer = Call(word, {n.name});
            EXPECT_EQ(answer.value, "i:0") << word << " " << n.shown;
            EXPECT_EQ(answer.shown, one) << word << " " << n.shown;
        }
        Answer answer = Call("FileRename", {"ok.txt", n.name});
        EXPECT_EQ(answer.value, "i:0") << n.shown;
        EXPECT_EQ(answer.shown, one) << n.shown;
        // The plain target leaves the source name as the one reason to refuse, mirroring the
        // rename above.
        answer = Call("FileRename", {n.name, "new.txt"});
        EXPECT_EQ(answer.value, "i:0") << n.shown;
        EXPECT_EQ(answer.shown, one) << n.shown;
    }
    // Typed, the name is the rest of the line (a missing one is empty).
    for (const char* line : {"/FileNew ../outside.txt", "/FileDelete ../outside.txt", "/FileOpen", "/FileNew .."}) {
        const Answer answer = Typed(line);
        EXPECT_EQ(answer.value, "i:0") << line;
        EXPECT_EQ(answer.shown.size(), 1u) << line;
    }
    // Compared before the FileNew below, which adds a file of its own.
    EXPECT_EQ(Tree(m_home.Path()), before);
    EXPECT_EQ(Call("FileNew", {"fine.txt"}).value, "i:4096");  // no handle was used up
}

// A long file read in pieces: lines of every length, ends of every kind, some falling across the
// boundary between two pieces.
std::string LongMixedFile(std::vector<std::string>& lines)
{
    // A CR end is followed by a line ending in CR LF, not LF. An empty line ending in LF straight
    // after a CR would merge with it into one CR LF and lose a line.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string contents;
    for (int i = 0; contents.size() < 5000; ++i) {
        std::string line(std::size_t(i * 37 % 251), char('a' + i % 26));
        lines.push_back(line);
        contents += line + ends[i % 3];
    }
    return contents;
}

TEST_F(FileCommandsTest, EveryKindOfLineEndIsReadAndWrittenBackWithCRLF)
{
    // With 1023 bytes before it, a CR is byte 1024, the last of the first piece, and the LF after
    // it opens the second. One more character, the "y" below, puts a lone LF there instead.
    const std::string x1023(1023, 'x');
    std::vector<std::string> longLines;
    // Fills longLines as it builds the text, so it has to run before the table below copies both.
    const std::string longFile = LongMixedFile(longLines);
    const struct {
        const char* name;
        std::string contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only", "one\ntwo\n\nfour", {"one", "two", "", "four"}},
        {"CR only", "one\rtwo\r\rfour\r", {"one", "two", "", "four"}},
        {"mixed", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
        {"CR LF split by the piece boundary", x1023 + "\r\nnext\r\n", {x1023, "next"}},
        {"lone CR at the piece boundary", x1023 + "\rnext", {x1023, "next"}},
        {"LF starting the second piece", x1023 + "y\nnext\n", {x1023 + "y", "next"}},
        {"long file", longFile, longLines},
    };
    for (const auto& c : cases) {
        PutOnDisk("in.txt", c.contents);
        const std::string handle = Call("FileOpen", {"in.txt"}).value;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It stops the test before the number is parsed from an answer of another kind.
        ASSERT_EQ(handle.rfind("i:", 0), 0u) << c.name;
        const int h = std::stoi(handle.substr(2));
        ASSERT_NE(h, 0) << c.name;
        EXPECT_EQ(Call("FileNumLines", {h}).value, "i:" + std::to_string(c.lines.size())) << c.name;
        std::string crlf;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(Call("FileReadLine", {h, int(i)}).value, "s:" + c.lines[i]) << c.name << " line " << i;
            // The expected file gives each line a CR LF, so a last line without an end, such as
            // "four" in the LF case, gains one.
            crlf += c.lines[i] + "\r\n";
        }
        // No line was changed, yet the close writes the file again; that is how the line ends get
        // converted.
        EXPECT_EQ(Call("FileClose", {h}).value, "i:1") << c.name;
        EXPECT_EQ(OnDisk("in.txt"), crlf) << c.name;
    }
    EXPECT_EQ(InFolder(), (Lines{"in.txt"}));
}

// Holds every file this process writes to at most a few bytes while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. With it ignored
        // the write fails with an error instead, which the close can report. It is set before the
        // limit drops.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved values keeps the hard limit as it was; lowering only the soft
        // one lets the destructor raise it again without special rights.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order of the constructor: the signal stays ignored until the small limit is
        // gone.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(FileCommandsTest, ACloseThatCannotWriteKeepsTheOldFileAndTheHandle)
{
    PutOnDisk("keep.txt", "old one\r\nold two\r\n");
    const int h = std::stoi(Call("FileOpen", {"keep.txt"}).value.substr(2));
    ASSERT_NE(h, 0);
    const std::string big(64 * 1024, 'b');
    // Succeeds because the line is only held in memory; its 65536 bytes far exceed the 4096
    // allowed during the close below.
    ASSERT_EQ(Call("FileWriteLine", {h, 0, big}).value, "i:1");
    {
        // The inner block ends the limit before the checks and the second close that follow.
        FileSizeLimit limit(4096);
        EXPECT_EQ(Call("FileClose", {h}).value, "i:0");
    }
    EXPECT_EQ(OnDisk("keep.txt"), "old one\r\nold two\r\n");
    EXPECT_EQ(InFolder(), (Lines{"keep.txt"}));  // no half-written copy left behind
    // Still two lines, since the big one replaced "old one". The handle and its edit survived the
    // failed close, so closing again can write them.
    EXPECT_EQ(Call("FileNumLines", {h}).value, "i:2");
    EXPECT_EQ(Call("FileClose", {h}).value, "i:1");
    EXPECT_EQ(OnDisk("keep.txt"), big + "\r\nold two\r\n");
}

}  // namespace
