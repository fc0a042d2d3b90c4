// The scripting window's menus, reactions and modules pages on a real X server, each shown in
// the scripting window itself over settings that give it something to show: photographed from
// the X screen, checked for the chosen item, its fields and what the page lists, and saved for
// a person to look at.
#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "script/ReactionList.h"
#include "script/ScriptMenus.h"
#include "script/ScriptModules.h"
#include "script/ScriptReactions.h"
#include "script/ScriptWindow.h"
#include "script/UserMenu.h"
#include "ui/TreeCtrl.h"
#include "support/RequestLog.h"
#include "support/ScriptPageHost.h"
#include "support/SurfaceCheck.h"
#include "support/XInput.h"
#include "windows/OneShotDialog.h"
#include "windows/RawBitmap.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The scripting window, opened from a frame over the host's settings and turned to a page; it
// goes with the frame before the host takes the settings down.
class ScriptingWindowShown {
public:
    ScriptingWindowShown(ScriptPageHost& host, CScriptWindow::Page page)
    {
        host.Modules();
        auto* frame = new CMDIFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, ScriptPageHost::kFrameRect));
        m_frame = frame->m_hWnd;
        host.App().m_pMainWnd = frame;
        CScriptWindow::Open();
        EXPECT_NE(g_scriptWindow, nullptr);
        if (g_scriptWindow)
            EXPECT_TRUE(g_scriptWindow->GetSheet().SetActivePage(page));
    }
    ~ScriptingWindowShown()
    {
        if (::IsWindow(m_frame))
            ::DestroyWindow(m_frame);
        PumpPending();
        AfxGetApp()->m_pMainWnd = nullptr;
    }
    ScriptingWindowShown(const ScriptingWindowShown&) = delete;
    ScriptingWindowShown& operator=(const ScriptingWindowShown&) = delete;

    HWND Frame() const { return m_frame; }
    CPropertyPage* Page() const { return g_scriptWindow ? g_scriptWindow->GetSheet().GetActivePage() : nullptr; }
    DialogDriver Driver() const { return DialogDriver(Page() ? Page()->m_hWnd : nullptr); }

private:
    HWND m_frame = nullptr;
};

// Where a control of the page lies on the screen.
RECT ScreenRectOf(CPropertyPage* page, int id)
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(page->m_hWnd, id), &r);
    return r;
}

// The frame once it shows on the screen, saved for a person to look at.
Surface ShootAndSave(SdlDisplay* sdl, const std::string& xDisplay, const ScriptingWindowShown& window,
                     const std::string& pngPath)
{
    const Surface shot = ShootActiveFrame(sdl, xDisplay, window.Frame(), ScriptPageHost::kFrameRect);
    SavePicture(shot, pngPath);
    return shot;
}

// The page's selected list line is highlighted, and each edit shows dark text.
void ExpectShown(const Surface& shot, CPropertyPage* page, int list, std::initializer_list<int> edits)
{
    EXPECT_GT(CountPixels(shot, Look::kSelection, ScreenRectOf(page, list)), 100);
    for (int edit : edits)
        EXPECT_GT(CountPixels(shot, RGB(0, 0, 0), ScreenRectOf(page, edit)), 20) << edit;
}

// The pixels in an area that differ from its background colour.
int CountNot(const Surface& image, COLORREF background, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += image.GetPixel(x, y) != background;
    return n;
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

    ScriptingWindowShown window(host, CScriptWindow::MenusPage);
    CPropertyPage* page = window.Page();
    ASSERT_NE(dynamic_cast<CScriptMenus*>(page), nullptr);
    DialogDriver driver = window.Driver();
    driver.Select(1043, 3);
    ASSERT_EQ(driver.Text(1041), "Kick");

    const Surface shot = ShootAndSave(sdl, xDisplay, window, pngPath);
    ASSERT_FALSE(shot.IsEmpty());
    // The chosen line of the channel list is highlighted, the other lists have none, and the
    // item's caption and function show in enabled (white) edits.
    ExpectShown(shot, page, 1043, {1041, 1058});
    EXPECT_EQ(CountPixels(shot, Look::kSelection, ScreenRectOf(page, 1033)), 0);
    for (int edit : {1041, 1058}) {
        const RECT r = ScreenRectOf(page, edit);
        EXPECT_GT(CountPixels(shot, RGB(255, 255, 255), r), (r.right - r.left) * 4) << edit;
    }
}

void ShowReactions(const std::string& xDisplay, const std::string& pngPath)
{
    using P = CScriptReactions;
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    ScriptPageHost host;
    // The page's tip was dismissed before.
    host.App().WriteProfileInt(COneShotDialog::kSection, "61224", 1);
    host.AddModule("Channel tools");

    ScriptingWindowShown window(host, CScriptWindow::ReactionsPage);
    CPropertyPage* page = window.Page();
    ASSERT_NE(dynamic_cast<CScriptReactions*>(page), nullptr);
    DialogDriver d = window.Driver();
    // Made as the user makes them: Add, the function, the owner, the event in the tree, the
    // filters, then Enable where it is to run.
    struct Made {
        const char* module;
        const char* action;
        const char* event;
        const char* channel;
        const char* sender;
        const char* numeric;
        bool enable;
    };
    const Made made[] = {
        {"User", "Greet", "ChannelJoin", "#kestrin", nullptr, nullptr, true},
        {"Channel tools", "AnswerHello", "ChannelMessage", "#kestrin", "*!*@example.org", nullptr, true},
        {"User", "/whois %sN%", "PrivateMessage", nullptr, "bob!*@*", nullptr, false},
        {"Channel tools", "ShowWhois", "ServerNumeric", nullptr, nullptr, "311", true},
    };
    for (const Made& m : made) {
        d.Click(P::kAdd);
        d.SetText(P::kAction, m.action);
        d.SelectString(P::kModule, m.module);
        d.SelectTreeItem(P::kTree, m.event);
        const struct {
            const char* text;
            int check, edit;
        } filters[] = {{m.channel, P::kChannelCheck, P::kChannel},
                       {m.sender, P::kSenderCheck, P::kSender},
                       {m.numeric, P::kNumericCheck, P::kNumeric}};
        for (const auto& f : filters) {
            if (!f.text)
                continue;
            d.SetCheck(f.check, 1);
            d.SetText(f.edit, f.text);
        }
        if (m.enable)
            d.Click(P::kEnable);
    }
    d.Click(P::kApply);
    d.Select(P::kList, 1);

    const std::vector<CString> rows = d.Items(P::kList);
    EXPECT_EQ(rows, (std::vector<CString>{"Yes\tUser\tGreet\tChannelJoin\t#kestrin   ",
                                          "Yes\tChannel tools\tAnswerHello\tChannelMessage\t#kestrin *!*@example.org  ",
                                          "No\tUser\t/whois %sN%\tPrivateMessage\t bob!*@*  ",
                                          "Yes\tChannel tools\tShowWhois\tServerNumeric\t   311"}));
    EXPECT_EQ(g_state.userPrefs->GetReactions()->GetCount(), 4);
    // The chosen reaction's fields; a channel message has no type or numeric filter.
    EXPECT_EQ(d.Text(P::kAction), "AnswerHello");
    EXPECT_EQ(d.Text(P::kModule), "Channel tools");
    EXPECT_EQ(d.Text(P::kSender), "*!*@example.org");
    EXPECT_EQ(d.Text(P::kEnable), "Disable");
    EXPECT_TRUE(d.Enabled(P::kChannel) && d.Enabled(P::kSender));
    EXPECT_FALSE(d.Enabled(P::kNumeric) || d.Enabled(P::kType));

    const Surface shot = ShootAndSave(sdl, xDisplay, window, pngPath);
    ASSERT_FALSE(shot.IsEmpty());
    // Every row shows its text, the chosen one highlighted; the tree shows the chosen event
    // highlighted; the function, owner and the two filters show their text.
    auto* list = static_cast<CListBox*>(page->GetDlgItem(P::kList));
    ASSERT_EQ(list->GetCount(), 4);
    for (int i = 0; i < list->GetCount(); ++i) {
        RECT item{};
        list->GetItemRect(i, &item);
        list->ClientToScreen(&item);
        const COLORREF background = i == 1 ? Look::kSelection : RGB(255, 255, 255);
        EXPECT_GT(CountNot(shot, background, item), 150) << "row " << i;
    }
    EXPECT_GT(CountPixels(shot, Look::kSelection, ScreenRectOf(page, P::kList)), 1000);
    // The tree, not focused, keeps its chosen event marked in the face colour; no event name
    // it shows is cut at its right edge.
    auto* tree = static_cast<CTreeCtrl*>(page->GetDlgItem(P::kTree));
    const HTREEITEM chosen = tree->GetSelectedItem();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(tree->GetItemText(chosen), "ChannelMessage");
    RECT client{};
    tree->GetClientRect(&client);
    int shown = 0;
    for (HTREEITEM item = tree->GetFirstVisibleItem(); item; item = tree->GetNextVisibleItem(item)) {
        RECT text{};
        // The row the tree's bottom edge cuts through is no name to read.
        if (!tree->GetItemRect(item, &text, TRUE) || text.bottom > client.bottom)
            break;
        ++shown;
        EXPECT_LE(text.right, client.right) << tree->GetItemText(item).c_str() << " is cut off";
        tree->ClientToScreen(&text);
        EXPECT_GT(CountPixels(shot, RGB(0, 0, 0), text), 30) << tree->GetItemText(item).c_str();
        if (item == chosen)
            EXPECT_GT(CountPixels(shot, Look::kFace, text), (text.right - text.left) * (text.bottom - text.top) / 2);
    }
    EXPECT_GE(shown, 6);
    for (int field : {P::kAction, P::kModule, P::kChannel, P::kSender})
        EXPECT_GT(CountPixels(shot, RGB(0, 0, 0), ScreenRectOf(page, field)), 40) << field;
}

void ShowModules(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    ScriptPageHost host;
    ScriptModule* tools = host.AddModule("Channel tools");
    tools->SetAuthor("Ann Example");
    tools->SetCopyright("(c) 2026");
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

    ScriptingWindowShown window(host, CScriptWindow::ModulesPage);
    CPropertyPage* page = window.Page();
    ASSERT_NE(dynamic_cast<CScriptModules*>(page), nullptr);
    DialogDriver driver = window.Driver();
    driver.Select(1076, 1);
    ASSERT_EQ(driver.Text(1103), "Channel tools");

    const Surface shot = ShootAndSave(sdl, xDisplay, window, pngPath);
    ASSERT_FALSE(shot.IsEmpty());
    ExpectShown(shot, page, 1076, {1103, 1104, 1105});
    // The module's picture, centred in its area.
    const RECT area = ScreenRectOf(page, 1106);
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    EXPECT_EQ(shot.GetPixel(cx - 12, cy - 12), RGB(255, 0, 0));
    EXPECT_EQ(shot.GetPixel(cx + 12, cy - 12), RGB(0, 160, 0));
    EXPECT_EQ(shot.GetPixel(cx - 12, cy + 12), RGB(0, 0, 255));
    EXPECT_EQ(shot.GetPixel(cx + 12, cy + 12), RGB(255, 255, 0));
    EXPECT_EQ(CountPixels(shot, RGB(255, 0, 0), area), 24 * 24);
}

// The centre of a tab of the scripting window's sheet, on the screen.
POINT TabCentre(int page)
{
    CTabCtrl* tabs = g_scriptWindow->GetSheet().GetTabControl();
    RECT r{};
    tabs->GetItemRect(page, &r);
    tabs->ClientToScreen(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CentreOf(CPropertyPage* page, int id)
{
    const RECT r = ScreenRectOf(page, id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Taken from inside the tip's own loop by a timer of the frame: the screen under the tip.
struct UnderTheTip {
    std::string xDisplay;
    SdlDisplay* sdl = nullptr;
    Surface shot;
    HWND tip = nullptr;
    bool taken = false;
};
UnderTheTip g_underTheTip;

void ShootUnderTheTip(HWND frame, UINT, UINT_PTR id, DWORD)
{
    const HWND tip = GetActiveWindow();
    CString caption;
    if (tip)
        CWnd::FromHandle(tip)->GetWindowText(caption);
    if (caption != "For your information...")
        return;
    KillTimer(frame, id);
    // Once the tip itself is on the screen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    RECT r{};
    GetWindowRect(tip, &r);
    do {
        PumpPending();
        g_underTheTip.shot = GrabScreen(g_underTheTip.sdl, g_underTheTip.xDisplay, frame, 0, 0, 1024, 768);
    } while (CountPixels(g_underTheTip.shot, GetSysColor(COLOR_ACTIVECAPTION), RECT{r.left + 4, r.top + 4, r.left + 40,
                                                                                      r.top + 8}) == 0 &&
             std::chrono::steady_clock::now() < deadline);
    g_underTheTip.tip = tip;
    g_underTheTip.taken = true;
    PostMessage(tip, WM_COMMAND, IDOK, 0);
}

// The reactions page worked through the X server as the user works it: its tab clicked, its tip
// shown over it once it has been painted, Add clicked, and the editor's tab clicked to leave it.
void WorkReactions(const std::string& xDisplay, const std::string& pngPath)
{
    using P = CScriptReactions;
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    g_underTheTip.sdl = sdl;
    g_underTheTip.xDisplay = xDisplay;
    ScriptPageHost host;
    RequestLog network;
    ScriptingWindowShown window(host, CScriptWindow::IntroPage);
    g_state.userPrefs->GetReactions()->Subscribe(window.Frame());
    ShootActiveFrame(sdl, xDisplay, window.Frame(), ScriptPageHost::kFrameRect);

    SetTimer(window.Frame(), 78, 100, &ShootUnderTheTip);
    const POINT reactions = TabCentre(CScriptWindow::ReactionsPage);
    ASSERT_TRUE(XClickAt(xDisplay, reactions.x, reactions.y)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(PumpUntil([] { return g_underTheTip.taken && !IsWindow(g_underTheTip.tip); }, std::chrono::seconds(20)))
        << "no tip came, or it stayed";
    SavePicture(g_underTheTip.shot, pngPath);
    CPropertyPage* page = window.Page();
    ASSERT_NE(dynamic_cast<CScriptReactions*>(page), nullptr);
    // Under the tip: the reactions page, its empty list white and its buttons raised, not the
    // page that was there before.
    const RECT list = ScreenRectOf(page, P::kList);
    EXPECT_GT(CountPixels(g_underTheTip.shot, RGB(255, 255, 255), RECT{list.left + 3, list.top + 3, list.right - 3,
                                                                      list.top + 20}),
              (list.right - list.left - 6) * 15);
    EXPECT_EQ(RaisedButtonMismatch(g_underTheTip.shot, ScreenRectOf(page, P::kAdd)), "");

    // Add: the new line shows the function it was given.
    const POINT add = CentreOf(page, P::kAdd);
    ASSERT_TRUE(XClickAt(xDisplay, add.x, add.y));
    DialogDriver d = window.Driver();
    ASSERT_TRUE(PumpUntil([&] { return d.Items(P::kList).size() == 1; })) << "Add was not clicked";
    EXPECT_NE(d.Items(P::kList)[0].Find("\tEnterFuncName\t"), -1) << d.Items(P::kList)[0].c_str();
    const Surface shot = ShootActiveFrame(sdl, xDisplay, window.Frame(), ScriptPageHost::kFrameRect);
    auto* rows = static_cast<CListBox*>(page->GetDlgItem(P::kList));
    RECT row{};
    rows->GetItemRect(0, &row);
    rows->ClientToScreen(&row);
    EXPECT_GT(CountNot(shot, Look::kSelection, row), 150) << "the line shows its text";
    // The Create button's caption stands clear of its edges: nothing of it is cut off.
    const RECT create = ScreenRectOf(page, P::kCreate);
    int left = create.right, right = create.left;
    for (int y = create.top + 3; y < create.bottom - 3; ++y)
        for (int x = create.left + 2; x < create.right - 2; ++x) {
            if (shot.GetPixel(x, y) != RGB(0, 0, 0))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(right - left, 15) << "the caption shows";
    EXPECT_GT(left, create.left + 3);
    EXPECT_LT(right, create.right - 4);

    // Leaving the page by another tab puts the new reaction to work.
    EXPECT_TRUE(network.added.empty());
    const POINT editor = TabCentre(CScriptWindow::EditorPage);
    ASSERT_TRUE(XClickAt(xDisplay, editor.x, editor.y));
    ASSERT_TRUE(PumpUntil([] { return g_scriptWindow->GetSheet().GetActiveIndex() == CScriptWindow::EditorPage; }));
    EXPECT_EQ(network.added, std::vector<DWORD>{0x201});
}

TEST(ScriptingPagesGuiTest, TheReactionsPageWorkedWithThePointerOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-ReactionsTip.png", WorkReactions);
}

TEST(ScriptingPagesGuiTest, TheMenusPageShowsTheMenusAndTheChosenItemOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-Menus.png", ShowMenus);
}

TEST(ScriptingPagesGuiTest, TheReactionsPageShowsTheStoredReactionsAndTheChosenOnesFiltersOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-Reactions.png", ShowReactions);
}

TEST(ScriptingPagesGuiTest, TheModulesPageShowsTheModulesAndTheChosenOneOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-Modules.png", ShowModules);
}

}  // namespace
