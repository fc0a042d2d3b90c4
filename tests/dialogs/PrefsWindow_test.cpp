// The preferences window over fresh settings: the pages work through their controls, and what
// they set is there again after the window closes and the preferences are built anew from the
// same config folder.
#include "Framework.h"
#include "base/RegistryStore.h"
#include "core/GlobalState.h"
#include "core/Idiots.h"
#include "core/Notify.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/NickChangeDlg.h"
#include "dialogs/AddFriendDlg.h"
#include "dialogs/AddIdiotDlg.h"
#include "dialogs/Friends.h"
#include "dialogs/PrefsColour.h"
#include "dialogs/PrefsFriends.h"
#include "dialogs/PrefsMisc.h"
#include "dialogs/PrefsNicknames.h"
#include "dialogs/PrefsDCC.h"
#include "dialogs/PrefsSchemes.h"
#include "dialogs/PrefsServers.h"
#include "dcc/DCCControl.h"
#include "schemes/SchemeManager.h"
#include "dialogs/AddFiletypeDlg.h"
#include "dialogs/PrefsSounds.h"
#include "schemes/SoundSystem.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/PrefsYourInfo.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "windows/OneShotDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The values are zero-based tab positions that OpenOn hands straight to SetActivePage, so their
// order must match the tab titles expected in OpensOnceWithItsPagesInTheirOrder: MiscPage is 9,
// the tenth tab, "Misc.".
enum Page { IntroPage, NicksPage, ServersPage, YourInfoPage, PeoplePage, ColoursPage, SoundsPage, FilesPage, SchemesPage, MiscPage };

// Stands up just enough of a client for the window: a program folder of its own, the preferences
// and scheme manager published through their globals, and an MDI frame as main window. A test
// works pages through OpenOn, ends with Close, and calls NextRun when it wants to see what was
// really stored.
class PrefsWindowTest : public ::testing::Test {
protected:
    PrefsWindowTest()
    {
        // Saved before it is overwritten, because the program folder is a global that outlives the
        // fixture; the destructor puts it back for later tests.
        m_savedFolder = g_programFolder;
        g_programFolder = CString(m_folder.Path().c_str()) + "/";
        // Three rows for the Servers page: two with a port and, as row 1, one without.
        // AnAddedServerIsListedAndWrittenAsALine counts this text's bytes, so a change here moves
        // its offset too.
        m_folder.Write("Servers.List", "Local/127.0.0.1:7000\r\nNo port/irc.example.net\r\nTwo/irc.two.example:6697\r\n");
        m_app.SetRegistryKey("Orvanne");
        // Written only after SetRegistryKey, which decides where the application's profile values
        // go, and before any window opens.
        for (const char* tip : {"61225", "61226", "61239"})
            m_app.WriteProfileInt(COneShotDialog::kSection, tip, 1);
        MakePrefs();
        m_frame = new CMDIFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 760}));
        // The handle is kept beside the pointer because an MFC frame deletes its own object when
        // its window is destroyed; after that only the handle can still be asked about.
        m_frameHwnd = m_frame->m_hWnd;
        m_app.m_pMainWnd = m_frame;
    }
    ~PrefsWindowTest() override
    {
        // Asks through the saved handle, since m_frame may already dangle. The frame goes before
        // the preferences do, so a preferences window left open by a failed test is destroyed
        // while the globals still point at live objects.
        if (IsWindow(m_frameHwnd))
            DestroyWindow(m_frameHwnd);
        // Lets messages posted during the destruction run now, while the preferences they might
        // reach still exist.
        PumpPending();
        m_app.m_pMainWnd = nullptr;
        DropPrefs();
        g_programFolder = m_savedFolder;
    }

    // The preferences are published in g_state before the scheme manager is constructed, so its
    // constructor can already find them. DropPrefs undoes the steps in reverse.
    void MakePrefs()
    {
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
        m_schemes = std::make_unique<CSchemeManager>();
        g_schemeManager = m_schemes.get();
    }
    // Each global is cleared before its object is destroyed, so nothing that runs during the
    // destruction finds a half-dead object through it. The scheme manager goes first, while the
    // preferences are still there.
    void DropPrefs()
    {
        g_schemeManager = nullptr;
        m_schemes.reset();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
    }
    // The client torn down and built again from the same config folder.
    void NextRun()
    {
        // The order matters: the old objects go first, so that whatever they store on the way out
        // is in the flush; then the store is reset, so that the new preferences read from the
        // folder and not from values still in memory.
        DropPrefs();
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
        MakePrefs();
    }

    // The window open on a page, as the control bar's button opens it.
    DialogDriver OpenOn(Page page)
    {
        // Open leaves an already open window in place, so calling OpenOn again before Close only
        // switches pages, and edits made on earlier pages stay pending in the same window.
        CPrefsWindow::Open();
        EXPECT_NE(g_prefsWindow, nullptr);
        g_prefsWindow->GetSheet().SetActivePage(page);
        PumpPending();
        // The page handle is taken after activation because a property page gets its window when
        // it is first shown. The driver is good only until the window closes.
        return DialogDriver(g_prefsWindow->GetSheet().GetActivePage()->m_hWnd);
    }
    void Close()
    {
        // SendMessage returns after the close has been handled, so values still sitting in the
        // controls are taken by then; pumping finishes what was posted, and the cleared global
        // shows that the window object has gone.
        g_prefsWindow->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(g_prefsWindow, nullptr);
    }

    // Members are destroyed in reverse order, so the two temporary places, declared first, outlast
    // the application, the preferences and the scheme manager that use them.
    TempDir m_folder;
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    std::unique_ptr<CSchemeManager> m_schemes;
    CMDIFrameWnd* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
    CString m_savedFolder;
};

// The add-server dialog answered with "Mine", irc.mine.example and its first port.
void ExpectAddServer(HeadlessDialogs& dialogs)
{
    // Only queues the answer: the caller must do this before clicking the button, because the
    // modal dialog runs inside that click. The port is left untouched, so the new server gets the
    // one the dialog offers, 7000.
    dialogs.ExpectDialog("Add server", [](DialogDriver& d) {
        d.SetText(1075, "Mine");
        d.SetText(1196, "irc.mine.example");
        d.Click(IDOK);
    });
}

TEST_F(PrefsWindowTest, OpensOnceWithItsPagesInTheirOrder)
{
    CPrefsWindow::Open();
    CPrefsWindow* first = g_prefsWindow;
    ASSERT_NE(first, nullptr);
    // A second Open must come back to the same window object; the pointer comparison would catch a
    // second window replacing the first.
    CPrefsWindow::Open();
    EXPECT_EQ(g_prefsWindow, first);
    CString title;
    first->GetWindowText(title);
    EXPECT_EQ(title, "Preferences");
    CPropertySheet& sheet = first->GetSheet();
    std::vector<std::string> tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        tabs.emplace_back(sheet.GetPage(i)->GetTabTitle().c_str());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Intro", "Nicks", "Servers", "Your info", "People", "Colours", "Sounds", "Files", "Schemes",
                                                "Misc."}));
    Close();
}

// A newcomer's frame has its first, small size: the window opens whole, the frame growing for it.
TEST_F(PrefsWindowTest, OpensWholeInsideAFrameOfTheFirstSize)
{
    // At 600 by 400 the frame is smaller than the 1000 by 760 the fixture gave it, so the checks
    // below depend on the frame having grown.
    m_frame->SetWindowPos(nullptr, 10, 10, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    CPrefsWindow::Open();
    ASSERT_NE(g_prefsWindow, nullptr);
    // GetWindowRect answers in screen coordinates while the client area starts at 0,0, so both
    // corners of the window are mapped into the MDI client before comparing. Each cast reads two
    // neighbouring RECT fields as one POINT: left with top, right with bottom.
    RECT area{}, window{};
    ::GetClientRect(m_frame->m_hWndMDIClient, &area);
    ::GetWindowRect(g_prefsWindow->m_hWnd, &window);
    ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&window.left));
    ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&window.right));
    EXPECT_GE(window.left, area.left);
    EXPECT_GE(window.top, area.top);
    EXPECT_LE(window.right, area.right) << "the window's right side is cut off";
    EXPECT_LE(window.bottom, area.bottom) << "the window's foot is cut off";
    Close();
}

// Works through the pages in one window that stays open between the blocks, then closes it,
// rebuilds the client and compares the stored values. Later blocks lean on earlier ones: "bob",
// put on the notify list from the People page, is expected on the Misc page.
TEST_F(PrefsWindowTest, RoundTripOfEveryPagesSettings)
{
    {
        // Set before the page opens, because the page's register and info buttons are expected to
        // be disabled from the start.
        g_state.servicesUp = 0;
        DialogDriver nicks = OpenOn(NicksPage);
        EXPECT_FALSE(nicks.Enabled(CPrefsNicknames::kRegister1)) << "no registering while the services are down";
        EXPECT_FALSE(nicks.Enabled(CPrefsNicknames::kInfo1 + 6));
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog(CNickChangeDlg::kTemplate, [](DialogDriver& d) {
            d.SetText(CNickChangeDlg::kNickname, "Second_1");
            d.SetText(CNickChangeDlg::kPassword, "its-password");
            d.Click(IDOK);
        });
        // Button ids and field ids do not advance alike: kChange1 + 3 belongs to the second
        // nickname, whose field is kNick1 + 1 and whose stored values are m_Nickname[1] and
        // m_NickPassword[1].
        nicks.Click(CPrefsNicknames::kChange1 + 3);
        EXPECT_EQ(nicks.Text(CPrefsNicknames::kNick1 + 1), "Second_1");
    }
    {
        DialogDriver servers = OpenOn(ServersPage);
        EXPECT_EQ(servers.Items(CPrefsServers::kList).size(), 3u);
        EXPECT_FALSE(servers.Enabled(CPrefsServers::kCopy1)) << "nothing selected";
        servers.Select(CPrefsServers::kList, 1);
        EXPECT_FALSE(servers.Enabled(CPrefsServers::kCopy1)) << "a row without a port cannot be copied";
        servers.Select(CPrefsServers::kList, 0);
        ASSERT_TRUE(servers.Enabled(CPrefsServers::kCopy1));
        servers.Click(CPrefsServers::kCopy1);
        EXPECT_EQ(servers.Text(CPrefsServers::kServer1), "127.0.0.1");
        EXPECT_EQ(servers.Text(CPrefsServers::kServer1 + 1), "7000");
        // Addresses and ports alternate from kServer1 on: + 2 and + 3 are the second pair, read
        // back as m_Server[1] and m_Port[1].
        servers.SetText(CPrefsServers::kServer1 + 2, "irc.second.example");
        servers.SetText(CPrefsServers::kServer1 + 3, "6697");
    }
    {
        DialogDriver info = OpenOn(YourInfoPage);
        info.SetText(CPrefsYourInfo::kTagline, "Hello there");
        info.SetText(CPrefsYourInfo::kUsername, "kest");
    }
    {
        DialogDriver people = OpenOn(PeoplePage);
        EXPECT_FALSE(people.Enabled(CPrefsFriends::kDeleteFriend));
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog(CAddFriendDlg::kTemplate, [](DialogDriver& d) {
            d.SetText(CAddFriendDlg::kMask, "bob!*@*.example");
            d.SetText(CAddFriendDlg::kOther, "bob");
            d.Click(IDOK);
        });
        people.Click(CPrefsFriends::kAddFriend);
        ASSERT_EQ(people.Items(CPrefsFriends::kFriends).size(), 1u);
        EXPECT_EQ(people.Selection(CPrefsFriends::kFriends), 0) << "the new friend is selected";
        EXPECT_EQ(people.Text(CPrefsFriends::kLevel), "1") << "a new friend starts at level 1";
        // Typing a level alone is not the whole step; the change button applies it to the selected
        // friend, here the one just added.
        people.SetText(CPrefsFriends::kLevel, "42");
        people.Click(CPrefsFriends::kChangeLevel);
        ASSERT_TRUE(people.Enabled(CPrefsFriends::kNotify));
        people.Click(CPrefsFriends::kNotify);
        EXPECT_FALSE(people.Enabled(CPrefsFriends::kNotify)) << "bob is on the notify list now";
        dialogs.ExpectDialog(CAddIdiotDlg::kTemplate, [](DialogDriver& d) {
            d.SetText(CAddIdiotDlg::kMask, "troll!*@*");
            d.SetText(CAddIdiotDlg::kOther, "spam");
            d.Click(IDOK);
        });
        people.Click(CPrefsFriends::kAddIdiot);
        EXPECT_EQ(people.Items(CPrefsFriends::kIdiots).size(), 1u);
        EXPECT_TRUE(people.Enabled(CPrefsFriends::kDeleteIdiot));
    }
    {
        DialogDriver colours = OpenOn(ColoursPage);
        EXPECT_EQ(colours.Items(CPrefsColour::kLists[0]).size(), 16u);
        // The selected row is itself the stored colour: row 4 in list 0 comes back as m_Colour[0]
        // == 4, and row 12 in list 15 as m_Colour[15] == 12.
        colours.Select(CPrefsColour::kLists[0], 4);
        colours.Select(CPrefsColour::kLists[15], 12);
        colours.SetText(CPrefsColour::kHighlight, "kestrin,tea");
        colours.Click(CPrefsColour::kStripColours);
        EXPECT_EQ(colours.Checked(CPrefsColour::kStripColours), 1);
    }
    {
        DialogDriver sounds = OpenOn(SoundsPage);
        EXPECT_FALSE(sounds.Enabled(CPrefsSounds::kUseBuiltIn)) << "no event selected";
        // Three events get one kind of choice each: nothing for event 0, built-in sound 3 for
        // event 1, a file for event 2. The choice belongs to the selected event, so each Select
        // must come before its clicks.
        sounds.Select(CPrefsSounds::kEvents, 0);
        sounds.Click(CPrefsSounds::kUseNothing);
        EXPECT_FALSE(sounds.Enabled(CPrefsSounds::kBuiltIns));
        sounds.Select(CPrefsSounds::kEvents, 1);
        sounds.Click(CPrefsSounds::kUseBuiltIn);
        sounds.Select(CPrefsSounds::kBuiltIns, 3);
        sounds.Select(CPrefsSounds::kEvents, 2);
        sounds.Click(CPrefsSounds::kUseFile);
        ASSERT_TRUE(sounds.Enabled(CPrefsSounds::kSelectFile));
        HeadlessDialogs dialogs;
        dialogs.ExpectFileDialog((m_folder / "ding.wav").c_str());
        sounds.Click(CPrefsSounds::kSelectFile);
        EXPECT_EQ(sounds.Text(CPrefsSounds::kFile), CString((m_folder / "ding.wav").c_str()));
        // Back on the second event, the page shows its choice.
        sounds.Select(CPrefsSounds::kEvents, 1);
        EXPECT_EQ(sounds.Checked(CPrefsSounds::kUseBuiltIn), 1);
        // The sum is 1 only when exactly one of the two buttons is checked; 0 would mean that
        // choosing an event's sound had cleared the pair.
        EXPECT_EQ(sounds.Checked(CPrefsSounds::kAccept) + sounds.Checked(CPrefsSounds::kIgnore), 1)
            << "an event's choice leaves the play-request switch as it was";
        EXPECT_EQ(sounds.Selection(CPrefsSounds::kBuiltIns), 3);
    }
    // Declared outside the block because the checks after the restart need it. It is the rule
    // count before the addition and therefore also the zero-based index of the rule added below:
    // with 5 rules, the new one is number 5 of 6.
    int rules = 0;
    {
        DialogDriver files = OpenOn(FilesPage);
        ASSERT_NE(g_dccControl, nullptr);
        rules = g_dccControl->GetTypeCount();
        files.Click(CPrefsDCC::kAllowFriends);
        files.Click(CPrefsDCC::kAcceptFriends);
        files.Select(CPrefsDCC::kTypes, 0);
        EXPECT_FALSE(files.Enabled(CPrefsDCC::kDeleteType)) << "the first rule stays";
        EXPECT_TRUE(files.Enabled(CPrefsDCC::kSaveToFolder));
        EXPECT_FALSE(files.Enabled(CPrefsDCC::kSetup)) << "no plug-in installed";
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog(CAddFiletypeDlg::kTemplate, [](DialogDriver& d) {
            d.SetText(CAddFiletypeDlg::kPattern, "*.png");
            d.Click(IDOK);
        });
        files.Click(CPrefsDCC::kAddType);
        EXPECT_EQ(files.Items(CPrefsDCC::kTypes).back(), "*.png");
        EXPECT_EQ(files.Selection(CPrefsDCC::kTypes), rules);
        EXPECT_TRUE(files.Enabled(CPrefsDCC::kDeleteType));
        // Folder, action and helper apply to the selected rule, and adding has just selected the
        // new one. The action must be set first, since the helper button is expected to be enabled
        // only after it.
        files.SetText(CPrefsDCC::kFolder, "pictures");
        files.Click(CPrefsDCC::kViewWith);
        ASSERT_TRUE(files.Enabled(CPrefsDCC::kSetHelper));
        dialogs.ExpectFileDialog("/usr/bin/viewer");
        files.Click(CPrefsDCC::kSetHelper);
        EXPECT_EQ(files.Text(CPrefsDCC::kHelper), "/usr/bin/viewer");
        EXPECT_EQ(files.Checked(CPrefsDCC::kAllowFriends), 1) << "a rule's action leaves the receipt switch as it was";
        EXPECT_EQ(files.Checked(CPrefsDCC::kAcceptFriends), 1);
    }
    {
        DialogDriver schemes = OpenOn(SchemesPage);
        EXPECT_TRUE(schemes.Items(CPrefsSchemes::kList).empty()) << "the built-in default is never listed";
        HeadlessDialogs dialogs;
        for (const char* name : {"first", "second"}) {
            dialogs.ExpectFileDialog((m_folder / (std::string(name) + ".KestrinScheme")).c_str());
            schemes.Click(CPrefsSchemes::kNew);
        }
        // The names shown are the chosen file names without folder and extension:
        // "first.KestrinScheme" is listed as "first".
        EXPECT_EQ(schemes.Items(CPrefsSchemes::kList), (std::vector<CString>{"first", "second"}));
        EXPECT_EQ(schemes.Selection(CPrefsSchemes::kList), 1);
        EXPECT_FALSE(schemes.Enabled(CPrefsSchemes::kDown)) << "the last cannot go down";
        // Row 1, "second", moves up to row 0 and the selection goes with it, which is why Up is
        // disabled afterwards and Down enabled.
        schemes.Click(CPrefsSchemes::kUp);
        EXPECT_EQ(schemes.Items(CPrefsSchemes::kList), (std::vector<CString>{"second", "first"}));
        EXPECT_FALSE(schemes.Enabled(CPrefsSchemes::kUp)) << "the first cannot go up";
        EXPECT_TRUE(schemes.Enabled(CPrefsSchemes::kDown));
    }
    {
        DialogDriver misc = OpenOn(MiscPage);
        misc.SetText(CPrefsMisc::kDoubleClick, "/whois %sN%");
        misc.SetCheck(1239, 1);
        misc.SetCheck(CPrefsMisc::kSkipXRated, 0);
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog("Add nick to notify list", [](DialogDriver& d) {
            d.SetText(1161, "carol");
            d.Click(IDOK);
        });
        misc.Click(CPrefsMisc::kAdd);
        // The order is that of adding: bob came from the People page's notify button, carol from
        // the dialog here.
        EXPECT_EQ(misc.Items(CPrefsMisc::kNotifyList), (std::vector<CString>{"bob", "carol"}));
        EXPECT_TRUE(misc.Enabled(CPrefsMisc::kDelete));
        // Typed last, on the page shown when the window closes.
        misc.SetText(CPrefsMisc::kDoubleClick, "/query %sN%!");
    }
    Close();
    NextRun();

    EXPECT_EQ(m_prefs->m_Nickname[1], "Second_1");
    EXPECT_EQ(m_prefs->m_NickPassword[1], "its-password");
    CFriends* friends = m_prefs->GetFriends();
    ASSERT_EQ(friends->GetCount(), 1);
    EXPECT_EQ(friends->GetNickname(0), "bob");
    EXPECT_EQ(friends->GetMask(0), "bob!*@*.example");
    EXPECT_EQ(friends->GetLevel(0), 42);
    EXPECT_EQ(m_prefs->GetIdiots()->GetCount(), 1);
    EXPECT_EQ(m_prefs->m_Colour[0], 4);
    EXPECT_EQ(m_prefs->m_Colour[15], 12);
    EXPECT_EQ(m_prefs->m_Highlight, "kestrin,tea");
    EXPECT_EQ(m_prefs->m_StripColours, 1);
    ASSERT_NE(g_dccControl, nullptr);
    // The two receipt switches come back as numbers: allowing friends reads as 2, accepting from
    // friends automatically as 1.
    EXPECT_EQ(g_dccControl->GetAllow(), 2);
    EXPECT_EQ(g_dccControl->GetAutomatic(), 1);
    ASSERT_EQ(g_dccControl->GetTypeCount(), rules + 1);
    EXPECT_EQ(g_dccControl->GetTypeName(rules), "*.png");
    EXPECT_EQ(g_dccControl->GetTypeAction(rules), 1);
    EXPECT_EQ(g_dccControl->GetTypeFolder(rules), "pictures");
    EXPECT_EQ(g_dccControl->GetTypeHelper(rules), "/usr/bin/viewer");
    // The manager counts the built-in default that the page leaves out, so two listed schemes make
    // three, and list row 0 is scheme 1.
    ASSERT_EQ(g_schemeManager->GetCount(), 3);
    EXPECT_EQ(g_schemeManager->GetDisplayName(1), "second");
    EXPECT_EQ(g_schemeManager->GetDisplayName(2), "first");
    ASSERT_NE(g_soundSystem, nullptr);
    int builtIn = -1;
    CString file;
    // An event that is off has neither a built-in sound nor a file, so both lookups must fail; one
    // succeeding makes the whole expression true.
    EXPECT_FALSE(g_soundSystem->GetEventBuiltIn(0, builtIn) || g_soundSystem->GetEventFile(0, file)) << "off";
    EXPECT_TRUE(g_soundSystem->GetEventBuiltIn(1, builtIn));
    EXPECT_EQ(builtIn, 3);
    EXPECT_TRUE(g_soundSystem->GetEventFile(2, file));
    EXPECT_EQ(file, CString((m_folder / "ding.wav").c_str()));
    EXPECT_EQ(m_prefs->m_Server[0], "127.0.0.1");
    EXPECT_EQ(m_prefs->m_Port[0], 7000u);
    EXPECT_EQ(m_prefs->m_Server[1], "irc.second.example");
    EXPECT_EQ(m_prefs->m_Port[1], 6697u);
    EXPECT_EQ(m_prefs->m_Tagline, "Hello there");
    EXPECT_EQ(m_prefs->m_Username, "kest");
    EXPECT_EQ(m_prefs->m_DoubleClickCommand, "/query %sN%!");
    EXPECT_EQ(m_prefs->m_HideMOTDs, 1);
    EXPECT_EQ(m_prefs->m_SkipXRatedChannels, 0);
    ASSERT_NE(g_notify, nullptr);
    // FindNick answers with a position, so 0 already counts as found.
    EXPECT_GE(g_notify->FindNick("carol"), 0);
    EXPECT_GE(g_notify->FindNick("bob"), 0);

    // The pages show them again.
    EXPECT_EQ(OpenOn(NicksPage).Text(CPrefsNicknames::kNick1 + 1), "Second_1");
    DialogDriver servers = OpenOn(ServersPage);
    EXPECT_EQ(servers.Text(CPrefsServers::kServer1 + 2), "irc.second.example");
    DialogDriver misc = OpenOn(MiscPage);
    EXPECT_EQ(misc.Checked(1239), 1);
    EXPECT_EQ(misc.Items(CPrefsMisc::kNotifyList), (std::vector<CString>{"bob", "carol"}));
    Close();
}

TEST_F(PrefsWindowTest, ClosingWithAValueItsCheckRefusesKeepsTheOldOneAndTheRest)
{
    // The old port is set before the page opens, so that the page loads it and there is a known
    // value to fall back on.
    m_prefs->m_Port[2] = 6667;
    DialogDriver servers = OpenOn(ServersPage);
    servers.SetText(CPrefsServers::kServer1 + 4, "irc.three.example");
    // 70000 is above the largest port, 65535, while the address typed beside it is valid. The
    // refusal must cost only the port: the address is still saved and 6667 stays.
    servers.SetText(CPrefsServers::kPort3, "70000");
    HeadlessBoxes boxes;
    // Queued before Close because the refusal appears while the window is closing, when the test
    // has no chance to answer it.
    boxes.ExpectBox(IDOK);
    Close();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number between 0 and 65535.");
    NextRun();
    EXPECT_EQ(m_prefs->m_Port[2], 6667u);
    EXPECT_EQ(m_prefs->m_Server[2], "irc.three.example");
}

TEST_F(PrefsWindowTest, AFriendsLevelOutsideOneToAHundredThousandIsRefusedAndKeepsTheOldOne)
{
    // Added straight to the preferences before the page opens, so the friends list already holds
    // bob as row 0.
    m_prefs->GetFriends()->Add("bob", "bob!*@*", 7);
    DialogDriver people = OpenOn(PeoplePage);
    people.Select(CPrefsFriends::kFriends, 0);
    HeadlessBoxes boxes;
    // The values just outside both ends, 0 and 100001, and a negative one. Each pass queues its
    // own box, and the level is read from the preferences, not from the field, which still shows
    // the refused text.
    for (const char* level : {"0", "100001", "-3"}) {
        boxes.ExpectBox(IDOK);
        people.SetText(CPrefsFriends::kLevel, level);
        people.Click(CPrefsFriends::kChangeLevel);
        EXPECT_EQ(m_prefs->GetFriends()->GetLevel(0), 7) << level;
    }
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number between 1 and 100000.");
    // The upper limit itself is accepted, and no box is queued for it.
    people.SetText(CPrefsFriends::kLevel, "100000");
    people.Click(CPrefsFriends::kChangeLevel);
    EXPECT_EQ(m_prefs->GetFriends()->GetLevel(0), 100000);
    Close();
}

TEST_F(PrefsWindowTest, TheUsernameTakesEightCharactersAtMost)
{
    DialogDriver info = OpenOn(YourInfoPage);
    // Nine characters go in and the field itself keeps the first eight, before anything is saved.
    info.SetText(CPrefsYourInfo::kUsername, "ninechars");
    EXPECT_EQ(info.Text(CPrefsYourInfo::kUsername), "ninechar");
    Close();
    NextRun();
    EXPECT_EQ(m_prefs->m_Username, "ninechar");
}

TEST_F(PrefsWindowTest, SetupIsOfferedOnlyForAPlugInThatHasOne)
{
    // A plug-in need not export "Setup"; the page must not offer to call what is not there.
    ASSERT_NE(g_dccControl, nullptr);
    // The order of installing fixes the rows used below: 0 has a setup, 1 has none.
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_NOSETUP));
    DialogDriver files = OpenOn(FilesPage);
    ASSERT_EQ(files.Items(CPrefsDCC::kPlugIns).size(), 2u);
    // Goes from 1 to 0 and back to 1, so the button has to be switched on and off again by the
    // selection; a state left over from the previous row would fail. Remove stays available for
    // both.
    for (const auto& [index, setup] : {std::pair{1, false}, {0, true}, {1, false}}) {
        files.Select(CPrefsDCC::kPlugIns, index);
        EXPECT_EQ(files.Enabled(CPrefsDCC::kSetup), setup) << index;
        EXPECT_TRUE(files.Enabled(CPrefsDCC::kRemove)) << index;
    }
    Close();
}

TEST_F(PrefsWindowTest, AMissingServerListIsSaidAndAddingThenFailsWithoutMakingOne)
{
    // The fixture wrote the list, so it is taken away before the page first reads it.
    std::remove((m_folder / "Servers.List").c_str());
    HeadlessBoxes boxes;
    // Two boxes, in this order: one while the page opens and cannot read the list, one when the
    // added server cannot be written. The first is the reason for queuing before OpenOn.
    boxes.ExpectBox(IDOK);
    boxes.ExpectBox(IDOK);
    DialogDriver servers = OpenOn(ServersPage);
    EXPECT_TRUE(servers.Items(CPrefsServers::kList).empty());
    HeadlessDialogs dialogs;
    ExpectAddServer(dialogs);
    servers.Click(CPrefsServers::kAdd);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Server list file error");
    // Only the opening words are compared, 56 and 51 characters long, enough to tell the reading
    // error from the writing one.
    EXPECT_EQ(boxes.Shown()[0].text.Left(56), "There was a problem reading the Servers.List file. This ");
    EXPECT_EQ(boxes.Shown()[1].text.Left(51), "There was a problem writing the Servers.List file. ");
    EXPECT_FALSE(m_folder.Exists("Servers.List"));
    Close();
}

TEST_F(PrefsWindowTest, AnAddedServerIsListedAndWrittenAsALine)
{
    DialogDriver servers = OpenOn(ServersPage);
    HeadlessDialogs dialogs;
    ExpectAddServer(dialogs);
    servers.Click(CPrefsServers::kAdd);
    // The list shows name and address separated by a tab, while the file separates them with a
    // slash.
    EXPECT_EQ(servers.Items(CPrefsServers::kList).back(), "Mine\tirc.mine.example:7000");
    // 73 is the length of the fixture's three lines with their line ends, 22 + 25 + 26 bytes, so
    // the rest of the file must be exactly the new line, appended once.
    EXPECT_EQ(m_folder.Read("Servers.List").substr(73), "Mine/irc.mine.example:7000\r\n");
    Close();
}

}  // namespace
