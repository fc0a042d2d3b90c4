/*
 * Checks the message box that ReportBug shows for a file name and line. HeadlessBoxes answers each
 * expected box and records it, so the call returns without a user and the text can be compared
 * afterwards. The texts are matched as regular expressions because they contain a hexadecimal code
 * that the tests don't fix.
 */
#include "core/ReportBug.h"

#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <ostream>

#include <regex>
#include <string>

namespace {

struct ReportCase {
    const char* file;
    int line;
    // Goes into a regular expression unescaped, so a dot in it must be written "\\.".
    const char* shownName;
};

// Lets a failing case be printed as its file and line.
std::ostream& operator<<(std::ostream& os, const ReportCase& c)
{
    return os << c.file << ' ' << c.line;
}

class ReportBugTest : public ::testing::TestWithParam<ReportCase> {
protected:
    HeadlessBoxes m_boxes;
};

TEST_P(ReportBugTest, ShowsTheCutFileNameAndLineThenReturns)
{
    const ReportCase& c = GetParam();
    // The answer must be queued before ReportBug runs, since the box is opened inside that call.
    m_boxes.ExpectBox(IDOK);
    ReportBug(c.file, c.line);
    auto shown = m_boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    const std::string expected =
        "An unexpected event has occured in the program. This is probably the result of a bug.\n\n"
        "Please note down the following information:\n\n" +
        std::string(c.shownName) + " " + std::to_string(c.line) +
        " -- [0-9a-f]+\n\nDo not click OK until you have written down this information. In your bug report, "
        "explain also what happened after you clicked OK here \\(did the program crash or not\\).";
    // regex_match accepts only a match of the whole text, so leftover folders before the name fail
    // too: "a\\b/c\\NetworkControl" must be cut at the last separator of either kind.
    EXPECT_TRUE(std::regex_match(shown[0].text.c_str(), std::regex(expected))) << shown[0].text.c_str();
    // The mask leaves just the icon bits, so the buttons don't affect the comparison.
    EXPECT_EQ(shown[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportBugTest, ::testing::Values(
    ReportCase{"Timer", 29, "Timer"},
    ReportCase{"c:\\src\\client\\Variable", 112, "Variable"},
    ReportCase{"/work/client/core/Timer.cpp", 59, "Timer\\.cpp"},
    ReportCase{"a\\b/c\\NetworkControl", 7, "NetworkControl"}));

// This name selects another text, with a hexadecimal code in place of the file name and line.
TEST(ReportBug, VecNameGetsTheCrashWarning)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    ReportBug("client\\core\\vec.h", 139);
    auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        shown[0].text.c_str(),
        std::regex("An unexpected error has occured in the program and it will probably crash when you OK this "
                   "dialog box.\n\nIf you report this bug, please give this number/code precisely: [0-9a-f]+\\. "
                   "Also explain what you were doing at the time, and what happens after you click OK on this box "
                   "\\(write down the code first, though\\).")))
        << shown[0].text.c_str();
}

}  // namespace
