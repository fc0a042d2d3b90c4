// The help chooser: it opens on "Display help contents", a topic chosen switches to "Show
// Me...", and OK opens what was chosen; a page that cannot be opened is reported.
#include "Framework.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/TempDir.h"
#include "windows/HelpTypeDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Control ids by which the driver finds the list and the choices; they have to match those in the
// dialog. The unsigned base type lets them be passed as UINT.
enum : UINT { kList = 1237, kShowMe = 1238, kContents = 1239, kTutorial = 1240, kWebPage = 1241 };

// Records the help calls.
class HelpApp : public CWinApp {
public:
    HelpApp() : CWinApp("Kestrin") {}
    std::vector<std::pair<DWORD_PTR, UINT>> calls;
    void WinHelp(DWORD_PTR data, UINT command) override { calls.emplace_back(data, command); }
};

// The program folder is the build's, where the help pages and the tutorial are copied.
class HelpTypeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFolder = g_programFolder;
        // m_programFolder is filled in when the fixture is constructed, so it is ready before
        // SetUp uses it.
        g_programFolder = m_programFolder;
    }
    void TearDown() override { g_programFolder = m_savedFolder; }

    HelpApp m_app;
    HeadlessDialogs m_dialogs;
    // Ends in a forward slash, where the missing-page cases below use a backslash.
    const CString m_programFolder = CString(KESTRIN_PROGRAM_DIR) + "/";
    CString m_savedFolder;
};

TEST_F(HelpTypeDialogTest, OpensOnHelpContentsWithTheElevenTopics)
{
    // The script is registered before DoModal, which does not return until the dialog closes. The
    // lambda runs while it is open and must end it, here by clicking OK.
    m_dialogs.ExpectDialog("Help", [](DialogDriver& d) {
        EXPECT_EQ(d.Checked(kContents), 1);
        EXPECT_EQ(d.Checked(kShowMe), 0);
        const std::vector<CString> topics = d.Items(kList);
        ASSERT_EQ(topics.size(), 11u);
        EXPECT_EQ(topics[0], "(Show Me contents)");
        EXPECT_EQ(topics[3], "Where the menus and buttons are hidden!");
        EXPECT_EQ(topics[10], "What the menu options do");
        d.Click(IDOK);
    });
    CHelpTypeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The default choice asks for the help contents, with 0 as data because no topic is involved.
    EXPECT_EQ(m_app.calls, (std::vector<std::pair<DWORD_PTR, UINT>>{{0, HELP_FINDER}}));
}

TEST_F(HelpTypeDialogTest, ChoosingATopicSwitchesToShowMeAndOkOpensIt)
{
    m_dialogs.ExpectDialog("Help", [](DialogDriver& d) {
        // Row 6 becomes context 1006: the row is added to 1000. The selection alone moves the mark
        // from contents to Show Me, without a click on the choice.
        d.Select(kList, 6);
        EXPECT_EQ(d.Checked(kShowMe), 1);
        EXPECT_EQ(d.Checked(kContents), 0);
        d.Click(IDOK);
    });
    CHelpTypeDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(m_app.calls, (std::vector<std::pair<DWORD_PTR, UINT>>{{1006, HELP_CONTEXT}}));
}

TEST_F(HelpTypeDialogTest, ShowMeWithoutATopicTakesTheFirstAndADoubleClickActsAsOk)
{
    m_dialogs.ExpectDialog("Help", [](DialogDriver& d) {
        d.Click(kShowMe);
        // Choosing Show Me with nothing selected picks row 0, so OK would have a topic to open.
        EXPECT_EQ(d.Selection(kList), 0);
        // Closes the dialog as OK would, with no separate click. Row 2 replaces the row 0 selected
        // before, hence 1002 below.
        d.DoubleClick(kList, 2);
    });
    CHelpTypeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_app.calls, (std::vector<std::pair<DWORD_PTR, UINT>>{{1002, HELP_CONTEXT}}));
}

TEST_F(HelpTypeDialogTest, TheProgramsPageAndTheTutorialOpenInTheBrowser)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    display->ResetRecords();
    // Each choice needs a dialog and a script of its own, as OK closes the dialog. The documents
    // are compared in this order, web page before tutorial.
    for (UINT choice : {kWebPage, kTutorial}) {
        m_dialogs.ExpectDialog("Help", [choice](DialogDriver& d) {
            d.Click(choice);
            d.Click(IDOK);
        });
        CHelpTypeDialog dialog;
        dialog.DoModal();
    }
    const std::string folder = KESTRIN_PROGRAM_DIR;
    EXPECT_EQ(display->OpenedDocuments(),
              (std::vector<CString>{(folder + "/help/kestrin.html").c_str(), (folder + "/Tutorial/index.html").c_str()}));
    // These two choices go straight to the browser and not through WinHelp.
    EXPECT_TRUE(m_app.calls.empty());
}

TEST_F(HelpTypeDialogTest, APageThatCannotBeOpenedIsReported)
{
    const char* const advice = "\n\nCheck your web browser is set up correctly; you should be able to type a URL into "
                               "the Run box (from the Windows Start menu) and have it load.";
    TempDir empty;
    struct Case { UINT choice; bool missing; std::string text; } cases[] = {
        {kWebPage, false, std::string("There was a problem opening the web page.") + advice},
        {kWebPage, true, std::string("There was a problem opening the web page.") + advice},
        {kTutorial, false, std::string("There was a problem opening the tutorial.") + advice},
        {kTutorial, true, std::string("There was a problem opening the tutorial.") + advice},
    };
    for (const Case& c : cases) {
        // The temporary folder holds no pages, so the file looked for is missing. The other cases
        // keep the real folder and make the opener fail instead.
        if (c.missing) g_programFolder = CString(empty.Path().c_str()) + "\\";
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDOK);
        if (!c.missing) HeadlessDisplay::Active()->SetOpenerResult(4);
        // Capturing c by reference is enough, because the script runs inside the DoModal call of
        // the same iteration.
        m_dialogs.ExpectDialog("Help", [&c](DialogDriver& d) {
            d.Click(c.choice);
            d.Click(IDOK);
        });
        CHelpTypeDialog dialog;
        // A failure to open the page does not change the dialog's result; it shows in the box
        // alone.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Shown()[0].caption, "URL Error");
        EXPECT_EQ(boxes.Shown()[0].text, c.text.c_str());
        EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING)) << c.text;
        // Puts the real folder back for the next case. Should an ASSERT leave the test earlier,
        // TearDown restores the global anyway.
        g_programFolder = m_programFolder;
    }
}

}  // namespace
