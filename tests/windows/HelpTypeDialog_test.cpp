// The help chooser: it opens on "Display help contents", a topic chosen switches to "Show
// Me...", and OK opens what was chosen.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "windows/HelpTypeDialog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

enum : UINT { kList = 1237, kShowMe = 1238, kContents = 1239, kTutorial = 1240, kWebPage = 1241 };

// Records the help calls.
class HelpApp : public CWinApp {
public:
    HelpApp() : CWinApp("Kestrin") {}
    std::vector<std::pair<DWORD_PTR, UINT>> calls;
    void WinHelp(DWORD_PTR data, UINT command) override { calls.emplace_back(data, command); }
};

class HelpTypeDialogTest : public ::testing::Test {
protected:
    HelpApp m_app;
    HeadlessDialogs m_dialogs;
};

TEST_F(HelpTypeDialogTest, OpensOnHelpContentsWithTheElevenTopics)
{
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
    EXPECT_EQ(m_app.calls, (std::vector<std::pair<DWORD_PTR, UINT>>{{0, HELP_FINDER}}));
}

TEST_F(HelpTypeDialogTest, ChoosingATopicSwitchesToShowMeAndOkOpensIt)
{
    m_dialogs.ExpectDialog("Help", [](DialogDriver& d) {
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
        EXPECT_EQ(d.Selection(kList), 0);
        d.DoubleClick(kList, 2);
    });
    CHelpTypeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_app.calls, (std::vector<std::pair<DWORD_PTR, UINT>>{{1002, HELP_CONTEXT}}));
}

TEST_F(HelpTypeDialogTest, TheWebPageAndTheTutorialOpenInTheBrowser)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    display->ResetRecords();
    for (UINT choice : {kWebPage, kTutorial}) {
        m_dialogs.ExpectDialog("Help", [choice](DialogDriver& d) {
            d.Click(choice);
            d.Click(IDOK);
        });
        CHelpTypeDialog dialog;
        dialog.DoModal();
    }
    const std::vector<CString> opened = display->OpenedDocuments();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], CHelpTypeDialog::kProductPage);
    EXPECT_EQ(opened[1].Right(19), "Tutorial/index.html");
    EXPECT_TRUE(m_app.calls.empty());
}

}  // namespace
