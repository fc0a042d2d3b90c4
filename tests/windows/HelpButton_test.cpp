// The help button: every release that ends a press opens the dialog's help topic (its help id
// + 0x20000), even away from the button; a second press while pressed is reported.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "windows/HelpButton.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A page with the help button, id 1002, and an OK button. Positions and sizes are in dialog units,
// not pixels.
const DialogItemTemplate kItems[] = {
    {"BUTTON", 1002, 10, 10, 30, 20, "IDD_PAGE_PREFS_MISC", WS_TABSTOP | BS_OWNERDRAW},
    {"BUTTON", IDOK, 60, 10, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};
// WS_CHILD because the page is created inside a host window and not shown as a dialog of its own.
const DialogTemplate kTemplate{WS_CHILD, 0, 0, 0, 110, 40, "", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(196, kTemplate)};
// Runs during static initialization, after the tables above it in this file, so template 196 can
// be found before the first test starts.
const ResourceRegistration kRegistration(kEntries);

class HelpApp : public CWinApp {
public:
    HelpApp() : CWinApp("Kestrin") {}
    std::vector<std::pair<DWORD_PTR, UINT>> calls;
    // Records the request and does not call the base class, so no help is opened.
    void WinHelp(DWORD_PTR data, UINT command) override { calls.emplace_back(data, command); }
};

class HelpPage : public CDialog {
public:
    HelpPage() : CDialog(196) {}
    CHelpButton m_help;

protected:
    // Ties m_help to control 1002 while the dialog is being created. Messages can be sent to it
    // once SetUp has finished.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1002, m_help); }
};

class HelpButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(m_page.Create(196, &m_host));
    }
    // Declared first, so the application object exists before the windows and outlives them; the
    // page likewise goes before its host.
    HelpApp m_app;
    CWnd m_host;
    HelpPage m_page;
};

TEST_F(HelpButtonTest, EveryReleaseThatEndsAPressOpensTheDialogsTopic)
{
    m_page.m_help.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    m_page.m_help.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    m_page.m_help.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    m_page.m_help.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 3));
    m_page.m_help.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 3));  // released outside
    // 0x20000 is 131072, so both entries hold 131268.
    const std::vector<std::pair<DWORD_PTR, UINT>> expected{{196 + 0x20000, HELP_CONTEXT}, {196 + 0x20000, HELP_CONTEXT}};
    EXPECT_EQ(m_app.calls, expected);
    m_page.m_help.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(m_app.calls.size(), 2u) << "a release without a press opens nothing";
}

TEST_F(HelpButtonTest, ASecondPressWhilePressedIsReported)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    m_page.m_help.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    m_page.m_help.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("HelpButton 170"), -1);
    // Ends the press without a release, so the button-up that follows has nothing to finish and
    // asks for no help.
    m_page.m_help.SendMessage(WM_CANCELMODE, 0, 0);
    m_page.m_help.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(m_app.calls.empty()) << "cancel mode ended the press";
}

}  // namespace
