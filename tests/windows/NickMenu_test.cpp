// The user menu that a right click on a nickname in a text pane opens.
#include "windows/OutputWnd.h"

#include "Framework.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "display/headless/HeadlessDisplay.h"
#include "schemes/Scheme.h"
#include "script/UserMenu.h"
#include "support/HeadlessDialogs.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "windows/GlyphFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A pane filling a popup away from the screen's corner, with the built-in
// default scheme, and preferences whose "Both Menu" has one item.
class NickMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetRegistryKey("Orvanne");
        m_app.WriteProfileInt("Both Menu", "Count", 1);
        m_app.WriteProfileString("Both Menu", "0Name", "Info");
        m_app.WriteProfileString("Both Menu", "0Function", "NickInfo");
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
        g_menuTargetNick = g_menuTargetChannel = CString();
        PumpPending();
        ASSERT_TRUE(m_top.CreateTop(RECT{50, 60, 450, 360}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(m_pane.Create(RECT{0, 0, 400, 300}, &m_top, 1));
        PumpPending();
    }
    void TearDown() override
    {
        m_pane.DestroyWindow();
        m_top.DestroyWindow();
        PumpPending();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
    }

    // The screen point in the middle of character `index` of the first row.
    POINT At(const std::string& text, int index)
    {
        GlyphFont* font = m_scheme.GetFont(0);
        const int x = 8 + font->GetTextWidth(text.substr(0, index).c_str()) + font->GetCharWidth(BYTE(text[index])) / 2;
        POINT p{x, 8 - 1 + font->GetHeight() / 2};
        m_pane.ClientToScreen(&p);
        return p;
    }
    // Right-clicks at the point and gives the one popup that came, or fails.
    PopupMenuRequest RightClickForMenu(POINT at)
    {
        HeadlessDialogs dialogs;
        dialogs.ExpectMenuDismissed();
        HeadlessDisplay::Active()->Click(at, 1);
        PumpPending();
        EXPECT_EQ(dialogs.Menus().size(), 1u);
        return dialogs.Menus().empty() ? PopupMenuRequest{} : dialogs.Menus()[0];
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    CScheme m_scheme;  // the default: metrics as the pane's
    MessageLog m_log{{WM_RBUTTONUP}};
    RecordingWnd m_top{m_log, "top"};
    COutputWnd m_pane{1};
};

TEST_F(NickMenuTest, ARightClickOnANickShowsTheBothMenuForThatNickAtTheScreenPoint)
{
    m_pane.AddText(CellText("<\x08" "alice\x08> hi there"));
    PumpPending();
    const POINT at = At("<alice> hi there", 3);
    const PopupMenuRequest menu = RightClickForMenu(at);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].text, "Info");
    EXPECT_EQ(menu.items[0].id, 0x512Cu);
    EXPECT_EQ(menu.point.x, at.x);
    EXPECT_EQ(menu.point.y, at.y);
    EXPECT_EQ(g_menuTargetNick, "alice");
    EXPECT_EQ(g_menuTargetChannel, "");
    EXPECT_TRUE(m_log.Of(WM_RBUTTONUP).empty());
}

TEST_F(NickMenuTest, AChannelsPaneNamesItsChannelAndALongNickIsCutAt99)
{
    const std::string nick(120, 'n');
    m_pane.SetChannelName("#kestrin");
    m_pane.AddText(CellText(("\x08" + nick + "\x08 hi").c_str()));
    PumpPending();
    RightClickForMenu(At(nick, 5));
    EXPECT_EQ(g_menuTargetNick, std::string(99, 'n').c_str());
    EXPECT_EQ(g_menuTargetChannel, "#kestrin");
}

TEST_F(NickMenuTest, ARightClickAwayFromANickStillGoesToTheParent)
{
    m_pane.AddText(CellText("\x08" "alice\x08 says hi"));
    PumpPending();
    HeadlessDialogs dialogs;  // a popup here would fail the test
    HeadlessDisplay::Active()->Click(At("alice says hi", 8), 1);
    PumpPending();
    EXPECT_TRUE(dialogs.Menus().empty());
    EXPECT_EQ(m_log.Of(WM_RBUTTONUP).size(), 1u);
}

}  // namespace
