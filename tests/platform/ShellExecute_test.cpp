// Opening documents: what the opener is given for paths, file: URLs and web addresses, the
// failure code for a file that is not there (the opener is not asked), and the opener's
// failures turned into the codes of 32 or less that callers test for.
#include "base/Path.h"
#include "display/headless/HeadlessDisplay.h"
#include "ui/ShellExecute.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the returned handle into an integer, because callers read it as a code: above 32 is
// success, the rest are errors. Passing nullptr as the verb hands the call no verb at all.
INT_PTR Open(const char* file, const char* verb = "open")
{
    return reinterpret_cast<INT_PTR>(ShellExecute(nullptr, verb, file, nullptr, nullptr, 0));
}

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The space in the folder name is what gives the %20 cases something to decode, and making
        // the folder current lets relative names resolve.
        m_dir.Write("Help Pages/index.html", "<html></html>");
        m_dir.MakeCurrent();
        Screen().ResetRecords();
    }
    // The headless display is reached through a static call and outlives each fixture, so the
    // documents recorded by one test are cleared before the next counts its own.
    void TearDown() override { Screen().ResetRecords(); }

    static HeadlessDisplay& Screen() { return *HeadlessDisplay::Active(); }

    TempDir m_dir;
};

TEST_F(ShellExecuteTest, PathsGoToTheOpenerMappedAndUrlsAsWritten)
{
    const std::string page = m_dir / "Help Pages/index.html";
    const std::string pageUrl = "file://" + m_dir.Path() + "/Help%20Pages/index.html#lag";
    std::string windowsPath = page;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    // "index.html" has 10 characters, so exactly the file name is put in upper case. The file on
    // disk stays in lower case, so the opener must be given the name as stored, not as typed.
    windowsPath.replace(windowsPath.size() - 10, 10, "INDEX.HTML");

    // Paths come out with forward slashes and the stored case, and a relative one stays relative.
    // URLs come out byte for byte, with fragment, space and quotes untouched.
    struct Case { std::string file; std::string opened; } cases[] = {
        {windowsPath, page},
        {"help pages\\index.html", "Help Pages/index.html"},
        {pageUrl, pageUrl},
        {"file://localhost" + page, "file://localhost" + page},
        {"http://kestrin.example/a b?q=\"1\"", "http://kestrin.example/a b?q=\"1\""},
        {"ftp://files.example/", "ftp://files.example/"},
    };
    for (const Case& c : cases) {
        Screen().ResetRecords();
        EXPECT_GT(Open(c.file.c_str()), 32) << c.file;
        EXPECT_EQ(Screen().OpenedDocuments(), std::vector<CString>{c.opened.c_str()}) << c.file;
    }
    EXPECT_GT(Open(page.c_str(), nullptr), 32) << "no verb opens";
}

TEST_F(ShellExecuteTest, AFileThatIsNotThereIsNotFoundAndTheOpenerIsNotAsked)
{
    // The %00 case decodes to a zero byte after a name that does exist, and the "elsewhere" case
    // names an existing path on another host; neither may open the local file.
    const std::string missing[] = {
        m_dir / "Help Pages/none.html",
        "help pages\\none.html",
        "Help Pages",  // a folder
        "file://" + m_dir.Path() + "/Help%20Pages/none.html#lag",
        "file://" + m_dir.Path() + "/Help%20Pages/index.html%00",
        "file://elsewhere" + m_dir.Path() + "/Help%20Pages/index.html",
        "",
    };
    for (const std::string& file : missing)
        EXPECT_EQ(Open(file.c_str()), SE_ERR_FNF) << file;
    EXPECT_EQ(Open(nullptr), SE_ERR_FNF);
    EXPECT_TRUE(Screen().OpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, TheOpenersFailuresComeBackAsShellErrors)
{
    // Several statuses share one code: 3 and 127, the shell's status for a command not found, both
    // mean no association, while 1 and 4 both come back as an incomplete one.
    struct Case { int status; INT_PTR result; } cases[] = {
        {2, SE_ERR_FNF},
        {3, SE_ERR_NOASSOC},
        {127, SE_ERR_NOASSOC},
        {1, SE_ERR_ASSOCINCOMPLETE},
        {4, SE_ERR_ASSOCINCOMPLETE},
    };
    for (const Case& c : cases) {
        Screen().ResetRecords();
        Screen().SetOpenerResult(c.status);
        EXPECT_EQ(Open("http://kestrin.example/"), c.result) << c.status;
        // SE_ERR_FNF also comes back for a missing file without the opener being run; the single
        // record shows that here the code came from its status.
        EXPECT_EQ(Screen().OpenedDocuments().size(), 1u) << "the opener was asked";
    }
}

TEST_F(ShellExecuteTest, OnlyTheOpenVerbIsKnown)
{
    EXPECT_EQ(Open("http://kestrin.example/", "print"), SE_ERR_NOASSOC);
    EXPECT_GT(Open("http://kestrin.example/", "OPEN"), 32);
    // Two calls leave one record: "print" was refused before the opener, and "OPEN" matched
    // regardless of case.
    EXPECT_EQ(Screen().OpenedDocuments().size(), 1u);
}

}  // namespace
