// The scripting window in a real MDI frame: one at a time, its six pages in their order, its
// place kept as "~Scripting", sized to its sheet, every setting saved when it goes, and a close
// that the page shown may refuse.
#include "ScriptWindowTestBed.h"

#include "base/RegistryStore.h"
#include "dcc/SCControl.h"
#include "gfx/Rect.h"
#include "ui/TabCtrl.h"

namespace {

class ScriptWindowTest : public ScriptWindowTestBed {
protected:
    RECT PlaceInClient(CWnd& window)
    {
        RECT r{};
        window.GetWindowRect(&r);
        ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r));
        ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r) + 1);
        return r;
    }
};

TEST_F(ScriptWindowTest, OpensOnceWithTheSixPagesInTheirOrder)
{
    CScriptWindow::Open();
    CScriptWindow* first = g_scriptWindow;
    ASSERT_NE(first, nullptr);
    CScriptWindow::Open();
    EXPECT_EQ(g_scriptWindow, first) << "the button brings the open window forward";
    EXPECT_EQ(::GetParent(first->m_hWnd), m_frame->m_hWndMDIClient);

    CString title;
    first->GetWindowText(title);
    EXPECT_EQ(title, "Scripting");
    const DWORD style = DWORD(first->GetStyle());
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0u);

    CPropertySheet& sheet = first->GetSheet();
    ASSERT_EQ(sheet.GetPageCount(), 6);
    std::vector<std::string> tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.emplace_back(sheet.GetPage(i)->GetTabTitle().c_str());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Intro", "Menus", "Reactions", "Editor", "Modules and Plug-ins", "Aliases"}));
    EXPECT_EQ(sheet.GetActiveIndex(), CScriptWindow::IntroPage);

    EXPECT_EQ(first->GetIcon(FALSE), ::LoadIcon(nullptr, MAKEINTRESOURCE(171)));
    EXPECT_EQ(first->GetIcon(TRUE), ::LoadIcon(nullptr, MAKEINTRESOURCE(170)));

    first->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_scriptWindow, nullptr);
    CScriptWindow::Open();
    EXPECT_NE(g_scriptWindow, nullptr) << "closed, the button opens a new one";
}

TEST_F(ScriptWindowTest, ItsClientIsExactlyTheSheet)
{
    CScriptWindow& window = OpenOn(CScriptWindow::IntroPage);
    CRect client, sheet;
    window.GetClientRect(&client);
    window.GetSheet().GetWindowRect(&sheet);
    window.ScreenToClient(&sheet);
    EXPECT_EQ(sheet.left, 0);
    EXPECT_EQ(sheet.top, 0);
    EXPECT_EQ(client.Width(), sheet.Width());
    EXPECT_EQ(client.Height(), sheet.Height());
}

TEST_F(ScriptWindowTest, OpensWhereItWasLeftAndAtTenTenWhenThatLiesOutsideTheMainWindow)
{
    struct Case {
        RECT stored;
        POINT expected;
    };
    const Case cases[] = {
        {{120, 80, 130, 90}, {120, 80}},
        {{0, 0, 10, 10}, {0, 0}},
        {{-5, 40, 10, 50}, {10, 10}},
        {{40, -1, 50, 10}, {10, 10}},
        {{1000, 40, 1010, 50}, {10, 10}},
        {{40, 5000, 50, 5010}, {10, 10}},
    };
    for (const Case& c : cases) {
        m_prefs->SetChannelPosition(CScriptWindow::PositionName, c.stored);
        CScriptWindow& window = OpenOn(CScriptWindow::IntroPage);
        const RECT at = PlaceInClient(window);
        EXPECT_EQ(at.left, c.expected.x) << c.stored.left << "," << c.stored.top;
        EXPECT_EQ(at.top, c.expected.y) << c.stored.left << "," << c.stored.top;
        window.SendMessage(WM_CLOSE);
        PumpPending();
    }
}

TEST_F(ScriptWindowTest, ClosingStoresItsPlaceAndSavesEverySettingEvenUnchanged)
{
    CScriptWindow& window = OpenOn(CScriptWindow::IntroPage);
    window.SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const RECT place = PlaceInClient(window);
    // A setting changed elsewhere and not saved yet: the window's end writes it.
    m_prefs->m_QuitMessage = "Saved by the scripting window";
    window.SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_scriptWindow, nullptr);
    const RECT stored = m_prefs->GetChannelPosition(CScriptWindow::PositionName);
    EXPECT_EQ(stored.left, 33);
    EXPECT_EQ(stored.top, 44);
    EXPECT_EQ(stored.right, place.right);
    EXPECT_EQ(stored.bottom, place.bottom);

    // What the next run reads, looked at while the preferences still live: their own end
    // saves everything too, and would hide a window that saved nothing.
    ASSERT_TRUE(RegistryStore::FlushAll());
    RegistryStore::ResetForTests();
    EXPECT_EQ(m_app.GetProfileString("Your info", "Quit message", ""), "Saved by the scripting window");
}

// A quit while a box or dialog stands over the modules page: the main window closes inside the
// box's loop and takes the scripting window with it, so what the page meant to do after the
// answer finds no page. Nothing of it may run: no file dialog, no removal, no touch of the page.
struct QuitOverModules {
    const char* what;
    int list;  // the list whose line `line` is chosen first; 0: none
    int line;
    int button;
    const char* dialog;  // the dialog the button opens; null: a Yes/No box
};

class QuitOverModulesTest : public ScriptWindowTestBed, public ::testing::WithParamInterface<QuitOverModules> {};

enum : int {
    kModules = 1076, kPlugIns = 1077, kInstall = 1096, kUninstall = 1097, kCreate = 1108, kFunctions = 1112,
    kPlugInUninstall = 1217, kPlugInInstall = 1218,
};

TEST_P(QuitOverModulesTest, LeavesThePageThatWentAlone)
{
    const QuitOverModules& c = GetParam();
    AddModule("Tools", {{"Greet", "Greet source", false}});
    CSCControl plugIns;
    ASSERT_TRUE(plugIns.Install(SC_GOOD));
    OpenOn(CScriptWindow::ModulesPage);
    DialogDriver page = Page();
    if (c.list)
        page.Select(c.list, c.line);
    auto quit = [this] { ::PostMessage(m_frameHwnd, WM_CLOSE, 0, 0); };
    if (c.dialog) {
        dialogs.ExpectDialog(c.dialog, [&](DialogDriver&) {
            quit();
            PumpPending();
        });
    } else {
        quit();
        boxes.ExpectBox(IDYES);
    }
    page.Click(c.button);
    PumpPending();
    EXPECT_FALSE(IsWindow(m_frameHwnd)) << c.what;
    EXPECT_EQ(g_scriptWindow, nullptr) << c.what;
    EXPECT_EQ(dialogs.FileDialogs().size(), 0u) << c.what;
    EXPECT_EQ(plugIns.GetCount(), 1) << c.what;
    EXPECT_NE(m_modules->FindByName("Tools"), nullptr) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    EachBoxAndDialog, QuitOverModulesTest,
    ::testing::Values(QuitOverModules{"module install", 0, 0, kInstall, "For your information..."},
                      QuitOverModules{"module uninstall", kModules, 1, kUninstall, nullptr},
                      QuitOverModules{"create", 0, 0, kCreate, "Create new module"},
                      QuitOverModules{"functions", kModules, 1, kFunctions, "Move Functions"},
                      QuitOverModules{"plug-in install", 0, 0, kPlugInInstall, "For your information..."},
                      QuitOverModules{"plug-in uninstall", kPlugIns, 0, kPlugInUninstall, nullptr}),
    [](const ::testing::TestParamInfo<QuitOverModules>& info) {
        std::string name;
        for (const char* at = info.param.what; *at; ++at)
            if (std::isalpha(static_cast<unsigned char>(*at)))
                name += *at;
        return name;
    });

}  // namespace
