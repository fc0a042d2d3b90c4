// The help that ships: every help request opens a page that the build put beside the program,
// at an anchor that page holds; the pages link only to pages and anchors that exist; and a page
// that cannot be opened is reported.
#include "Framework.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"
#include "support/TempDir.h"
#include "windows/HelpTopics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set by the build, without a slash at the end; the tests add one where they join paths.
const std::string kProgramDir = KESTRIN_PROGRAM_DIR;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so callers that care check for the file first.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A plain text search that includes both quotes, so the anchor lag is not found in id="lagging".
// An id in single quotes would not be found.
bool HoldsAnchor(const fs::path& page, const std::string& anchor)
{
    return ReadAll(page).find("id=\"" + anchor + "\"") != std::string::npos;
}

// The client's spelling of a folder: backslashes, one at the end.
CString ClientFolder(std::string folder)
{
    // Works on its own copy of the folder, so "/build/app" becomes "\build\app\" and the caller's
    // string stays as it was.
    for (char& c : folder)
        if (c == '/') c = '\\';
    return CString((folder + "\\").c_str());
}

class HelpTopicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is a global that the help code reads, so it is saved here and put
        // back in TearDown. A test may then change it freely, even if it stops early.
        m_savedFolder = g_programFolder;
        g_programFolder = ClientFolder(kProgramDir);
        Screen().ResetRecords();
    }
    void TearDown() override
    {
        g_programFolder = m_savedFolder;
        Screen().ResetRecords();
    }
    // Dereferences the active display, so one must exist before SetUp runs.
    static HeadlessDisplay& Screen() { return *HeadlessDisplay::Active(); }

    CString m_savedFolder;
};

TEST_F(HelpTopicsTest, EveryTopicIsAShippedPageAtAnAnchorItHolds)
{
    std::vector<DWORD_PTR> contexts;
    for (DWORD_PTR id = 1000; id <= 1010; ++id) contexts.push_back(id);
    // 1024 ids, from 0x20000 to 0x203FF, whether or not a dialog uses them: each must lead to a
    // page that exists.
    for (DWORD_PTR id = 0x20000; id < 0x20400; ++id) contexts.push_back(id);
    std::set<std::string> showMe;
    for (DWORD_PTR context : contexts) {
        const std::string topic = HelpTopicPage(context, HELP_CONTEXT).c_str();
        // Without a '#' this is npos, and substr(0, npos) then yields the whole topic as the page
        // name.
        const size_t hash = topic.find('#');
        const fs::path page = fs::path(kProgramDir) / "help" / topic.substr(0, hash);
        ASSERT_TRUE(fs::is_regular_file(page)) << context << ": " << topic;
        if (hash != std::string::npos)
            EXPECT_TRUE(HoldsAnchor(page, topic.substr(hash + 1))) << context << ": " << topic;
        // A set keeps equal entries once, so two topics sharing a place would bring the size below
        // 10. Id 1000, the contents page, is left out.
        if (context >= 1001 && context <= 1010) showMe.insert(topic);
    }
    EXPECT_EQ(showMe.size(), 10u) << "each Show Me topic has a place of its own";
    EXPECT_EQ(HelpTopicPage(1000, HELP_CONTEXT), "showme.html");
    EXPECT_EQ(HelpTopicPage(0x20000 + 161, HELP_CONTEXT), "connecting.html#connect");
    EXPECT_EQ(HelpTopicPage(0x20000 + 177, HELP_CONTEXT), "preferences.html#people");
    EXPECT_EQ(HelpTopicPage(1006, HELP_FINDER), "index.html") << "only context requests pick a topic";
    // An id in the dialog range without a topic of its own falls back to the index.
    EXPECT_EQ(HelpTopicPage(0x20000 + 999, HELP_CONTEXT), "index.html");
}

TEST_F(HelpTopicsTest, ThePagesLinkOnlyToPagesAndAnchorsThatShip)
{
    // Captures what stands between double quotes after href=.
    const std::regex link("href=\"([^\"]*)\"");
    int pages = 0;
    for (const char* folder : {"help", "Tutorial"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(kProgramDir) / folder)) {
            if (entry.path().extension() != ".html") continue;
            ++pages;
            const std::string text = ReadAll(entry.path());
            // Searching backwards from position 0 can match only at the very start, so the page
            // must begin with the doctype.
            EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u) << entry.path();
            EXPECT_NE(text.find("<title>"), std::string::npos) << entry.path();
            // The iterator points into text, which has to stay alive and unchanged for the whole
            // loop.
            for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
                const std::string target = (*it)[1];
                // A colon marks a scheme such as http: or mailto:, so refusing it leaves relative
                // links alone.
                ASSERT_EQ(target.find(':'), std::string::npos) << entry.path() << " leaves the shipped pages: " << target;
                const size_t hash = target.find('#');
                const std::string file = target.substr(0, hash);
                // A link like "#lag" has an empty file part and means the page itself. Other links
                // are resolved from the folder of the page that holds them, not from the program
                // folder.
                const fs::path page = file.empty() ? entry.path() : entry.path().parent_path() / file;
                ASSERT_TRUE(fs::is_regular_file(page)) << entry.path() << " -> " << target;
                if (hash != std::string::npos)
                    EXPECT_TRUE(HoldsAnchor(page, target.substr(hash + 1))) << entry.path() << " -> " << target;
            }
        }
    }
    // Without a lower limit the test would pass if the folders held no pages at all.
    EXPECT_GE(pages, 13);
    EXPECT_TRUE(fs::is_regular_file(fs::path(kProgramDir) / "Tutorial/index.html"));
    EXPECT_EQ(ProductPage(), g_programFolder + "help\\kestrin.html");
    EXPECT_TRUE(fs::is_regular_file(fs::path(kProgramDir) / "help/kestrin.html"));
}

TEST_F(HelpTopicsTest, HelpOpensInTheBrowserAtTheTopic)
{
    struct Case { DWORD_PTR data; UINT command; const char* opened; } cases[] = {
        {0, HELP_FINDER, "help/index.html"},
        {1006, HELP_CONTEXT, "help/showme.html#lag"},
        {0x20000 + 161, HELP_CONTEXT, "help/connecting.html#connect"},
        {0x20000 + 999, HELP_CONTEXT, "help/index.html"},
    };
    for (const Case& c : cases) {
        // Clears the record so that the comparison below sees what this case opened and nothing
        // earlier.
        Screen().ResetRecords();
        EXPECT_TRUE(ShowHelp(c.data, c.command)) << c.data;
        // The program folder was set with backslashes, yet the document opened must be a file URL
        // with forward slashes and the anchor kept.
        EXPECT_EQ(Screen().OpenedDocuments(), std::vector<CString>{("file://" + kProgramDir + "/" + c.opened).c_str()})
            << c.data;
    }
    Screen().ResetRecords();
    // Quitting help counts as success and opens nothing.
    EXPECT_TRUE(ShowHelp(0, HELP_QUIT));
    EXPECT_TRUE(Screen().OpenedDocuments().empty());
}

TEST_F(HelpTopicsTest, APageThatIsMissingOrThatTheOpenerFailsOnIsReported)
{
    TempDir empty;
    const std::string folders[] = {empty.Path(), kProgramDir};
    // Two ways to fail with one message: first the page is not on the disk, then it is there but
    // the opener reports an error.
    for (const std::string& folder : folders) {
        const bool missing = folder == empty.Path();
        g_programFolder = ClientFolder(folder);
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDOK);
        if (!missing) Screen().SetOpenerResult(3);  // no browser
        EXPECT_FALSE(ShowHelp(1006, HELP_CONTEXT)) << folder;
        ASSERT_EQ(boxes.Shown().size(), 1u) << folder;
        EXPECT_EQ(boxes.Shown()[0].caption, "URL Error");
        EXPECT_EQ(boxes.Shown()[0].text, ("There was a problem opening the help.\n\nCheck your web browser is set up "
                                          "correctly. The help pages are in the folder " + folder +
                                          "/help/, where you can open them yourself.").c_str());
        EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
        // A missing page is noticed before the opener is called. With the page present, one
        // attempt is recorded although it failed.
        EXPECT_EQ(Screen().OpenedDocuments().size(), missing ? 0u : 1u) << folder;
    }
}

}  // namespace
