// The scripting window's menus and modules pages on a real X server, each in a sheet inside an
// MDI window with menus and modules to show: photographed from the X screen, checked for the
// selected item, its fields and the module's picture, and saved for a person to look at.
#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "script/ScriptMenus.h"
#include "script/ScriptModules.h"
#include "script/UserMenu.h"
#include "support/ScriptPageHost.h"
#include "support/SurfaceCheck.h"
#include "windows/RawBitmap.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <memory>

namespace {

// Where a control of the page lies on the screen.
RECT ScreenRectOf(CPropertyPage* page, int id)
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(page->m_hWnd, id), &r);
    return r;
}

// The frame once it shows on the screen, saved for a person to look at.
Surface ShootAndSave(SdlDisplay* sdl, const std::string& xDisplay, ScriptPageHost& host, const std::string& pngPath)
{
    const Surface shot = ShootActiveFrame(sdl, xDisplay, host.Frame()->m_hWnd, ScriptPageHost::kFrameRect);
    CString error;
    EXPECT_TRUE(WritePng(shot, pngPath.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << pngPath << std::endl;
    return shot;
}

// The page's selected list line is highlighted, and each edit shows dark text.
void ExpectShown(const Surface& shot, CPropertyPage* page, int list, std::initializer_list<int> edits)
{
    EXPECT_GT(CountPixels(shot, Look::kSelection, ScreenRectOf(page, list)), 100);
    for (int edit : edits)
        EXPECT_GT(CountPixels(shot, RGB(0, 0, 0), ScreenRectOf(page, edit)), 20) << edit;
}

void ShowMenus(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    ScriptPageHost host;
    CWinApp& app = host.App();
    const char* const channel[][2] = {{"Op", "/mode %sC% +o %sN%"}, {"Voice", "/mode %sC% +v %sN%"}, {"", ""},
                                      {"Kick", "KickWithReason"}};
    app.WriteProfileInt("Channel Menu", "Count", 4);
    for (int i = 0; i < 4; ++i) {
        app.WriteProfileString("Channel Menu", (std::to_string(i) + "Name").c_str(), channel[i][0]);
        app.WriteProfileString("Channel Menu", (std::to_string(i) + "Function").c_str(), channel[i][1]);
    }
    app.WriteProfileInt("Channel Menu", "3Confirm", 1);
    app.WriteProfileInt("Channel Menu", "AddBackground", 1);
    app.WriteProfileInt("Background Menu", "Count", 2);
    app.WriteProfileString("Background Menu", "0Name", "Join #kestrin");
    app.WriteProfileString("Background Menu", "1Name", "Away");
    app.WriteProfileInt("User Menu", "Count", 2);
    app.WriteProfileString("User Menu", "0Name", "Whois");
    app.WriteProfileString("User Menu", "1Name", "Send file...");
    app.WriteProfileInt("Both Menu", "Count", 1);
    app.WriteProfileString("Both Menu", "0Name", "Query");
    app.WriteProfileInt("Both Menu", "AddUser", 1);
    host.AddModule("Channel tools");

    CScriptMenus& page = host.Open<CScriptMenus>();
    DialogDriver driver = host.Driver();
    driver.Select(1043, 3);
    ASSERT_EQ(driver.Text(1041), "Kick");

    const Surface shot = ShootAndSave(sdl, xDisplay, host, pngPath);
    ASSERT_FALSE(shot.IsEmpty());
    // The chosen line of the channel list is highlighted, the other lists have none, and the
    // item's caption and function show in enabled (white) edits.
    ExpectShown(shot, &page, 1043, {1041, 1058});
    EXPECT_EQ(CountPixels(shot, Look::kSelection, ScreenRectOf(&page, 1033)), 0);
    for (int edit : {1041, 1058}) {
        const RECT r = ScreenRectOf(&page, edit);
        EXPECT_GT(CountPixels(shot, RGB(255, 255, 255), r), (r.right - r.left) * 4) << edit;
    }
}

void ShowModules(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    ScriptPageHost host;
    ScriptModule* tools = host.AddModule("Channel tools");
    tools->SetAuthor("Ann Example");
    tools->SetCopyright("(c) 2026 Ann Example");
    // A picture of four coloured quarters.
    auto icon = std::make_unique<RawBitmap>(48, 48, TRUE);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            BYTE* pixel = icon->DetachBits() + y * icon->GetStride() + x * 3;
            const COLORREF colour = y < 24 ? (x < 24 ? RGB(255, 0, 0) : RGB(0, 160, 0)) : (x < 24 ? RGB(0, 0, 255) : RGB(255, 255, 0));
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    tools->SetIcon(std::move(icon));
    ScriptModule* games = host.AddModule("Trivia games");
    games->SetAuthor("Bo");
    games->SetCopyright("free to share");

    CScriptModules& page = host.Open<CScriptModules>();
    DialogDriver driver = host.Driver();
    driver.Select(1076, 1);
    ASSERT_EQ(driver.Text(1103), "Channel tools");

    const Surface shot = ShootAndSave(sdl, xDisplay, host, pngPath);
    ASSERT_FALSE(shot.IsEmpty());
    ExpectShown(shot, &page, 1076, {1103, 1104, 1105});
    // The module's picture, centred in its area.
    const RECT area = ScreenRectOf(&page, 1106);
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    EXPECT_EQ(shot.GetPixel(cx - 12, cy - 12), RGB(255, 0, 0));
    EXPECT_EQ(shot.GetPixel(cx + 12, cy - 12), RGB(0, 160, 0));
    EXPECT_EQ(shot.GetPixel(cx - 12, cy + 12), RGB(0, 0, 255));
    EXPECT_EQ(shot.GetPixel(cx + 12, cy + 12), RGB(255, 255, 0));
    EXPECT_EQ(CountPixels(shot, RGB(255, 0, 0), area), 24 * 24);
}

TEST(ScriptingPagesGuiTest, TheMenusPageShowsTheMenusAndTheChosenItemOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-Menus.png", ShowMenus);
}

TEST(ScriptingPagesGuiTest, TheModulesPageShowsTheModulesAndTheChosenOneOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-Modules.png", ShowModules);
}

}  // namespace
