// SC plug-ins loaded from files the suite built: the handshake, the list in the settings, the
// files the loader must refuse, typed commands turned into values, the host functions, and
// windows that go before their plug-in does.
#include "DCCTestBed.h"

#include "core/Utilities.h"
#include "dcc/RealWindow.h"
#include "dcc/SCControl.h"
#include "dcc/SCPlugIn.h"
#include "script/Variable.h"

#include <string>

#include <dlfcn.h>

namespace {

// Installs plug-in libraries in the global control, calls their commands through typed lines,
// Dispatch or CallCommand, and compares what each plug-in wrote to its own log. What the host did
// is read from the output pane, the profile, the message boxes and the window lists. A log keeps
// growing while its plug-in is loaded, so tests cut out the part that a call added or search for
// the latest entry. Tests that make a second control put the global pointer back afterwards.
class SCPlugInTest : public DCCTestBed {
protected:
    // The frame comes first, then the command processor that typed lines and Dispatch go through.
    // UseCommands also sets the flag that makes TearDown delete the processor.
    void SetUp() override
    {
        DCCTestBed::SetUp();
        UseCommands();
        ASSERT_NE(g_scControl, nullptr);
    }

    // Calls the TestLog function the library exports; a library without it gives an empty log. The
    // index is a place in the list, so it shifts when an earlier plug-in is removed, and a plug-in
    // must be installed there. The text is copied, so it can still be read after the library has
    // gone.
    static std::string Log(int index = 0)
    {
        CSCPlugIn* plugIn = g_scControl->GetPlugIn(index);
        auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(plugIn->GetModule(), "TestLog"));
        return log ? log() : "";
    }
    // The pane that takes what belongs to no window.
    static std::vector<std::string> Output()
    {
        // Pane lines can carry formatting codes, so they are reduced to plain text before they are
        // compared.
        std::vector<std::string> plain;
        for (const std::string& line : PaneLines(*g_state.currentOutput))
            plain.push_back(CellText(line.c_str()).GetPlainText().str());
        return plain;
    }
};

TEST_F(SCPlugInTest, InstallRunsInitThenStartupAndTheListIsSaved)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    EXPECT_EQ(Log(), "Init 2 1\nStartup\n");
    CSCPlugIn* plugIn = g_scControl->GetPlugIn(0);
    EXPECT_EQ(plugIn->GetName(), "Test plug-in");
    EXPECT_EQ(plugIn->GetCommandCount(), 11);
    EXPECT_EQ(plugIn->GetPicture()->GetBits()[0], 0x40);
    // An installed command is known both to the plug-in control and to the command processor,
    // which is what lets it be typed.
    EXPECT_TRUE(g_scControl->HasCommand("ECHO"));
    EXPECT_TRUE(g_commandProcessor->IsCommand("profile"));
    // Another name installs; the same name again does not.
    ASSERT_TRUE(g_scControl->Install(SC_TWIN));
    // The answer is queued before the call, because the box opens and closes inside Install.
    ExpectBox(IDOK);
    EXPECT_FALSE(g_scControl->Install(SC_GOOD));
    EXPECT_EQ(boxes.Shown().back().text,
              "A plug-in with that name already exists. You can't install two copies of the same plug-in.");
    EXPECT_EQ(g_scControl->GetCount(), 2);
    g_scControl->Save();
    EXPECT_EQ(AfxGetApp()->GetProfileInt("SC Plug-ins", "Count", 0), 2u);
    // Entries are keyed by their place from 0, in eight digits, and hold the path as StripPrefix
    // leaves it.
    EXPECT_EQ(AfxGetApp()->GetProfileString("SC Plug-ins", "00000001", ""), StripPrefix(SC_TWIN));
    g_scControl->Remove(0);
    g_scControl->Save();
    EXPECT_EQ(AfxGetApp()->GetProfileInt("SC Plug-ins", "Count", 0), 1u);
    // With the first plug-in removed, the twin moves from place 1 to place 0, and saving writes it
    // under the new key.
    EXPECT_EQ(AfxGetApp()->GetProfileString("SC Plug-ins", "00000000", ""), StripPrefix(SC_TWIN));
}

TEST_F(SCPlugInTest, HostileFilesAreRefusedWithTheReasonAndLoseNothing)
{
    folder.Write("text.KestrinPlugIn", "not a library at all");
    const std::string text = folder / "text.KestrinPlugIn";
    const std::string missing = folder / "missing.KestrinPlugIn";
    // The first three fail while the library is being loaded, and the box names the file or the
    // missing symbol. The others do load and are turned down for what they contain or answer,
    // which gives the other opening text.
    const struct {
        std::string path;
        const char* opening;
        const char* reason;
    } cases[] = {
        {missing, "Failed to load plug-in", "missing.KestrinPlugIn"},
        {text, "Failed to load plug-in", "text.KestrinPlugIn"},
        {SC_UNRESOLVED, "Failed to load plug-in", "kestrin_symbol_nobody_defines"},
        {SC_NOINIT, "is not compatible with this version of Kestrin", "no Init"},
        {SC_REFUSES, "is not compatible with this version of Kestrin", "refused"},
        {SC_COUNT, "is not compatible with this version of Kestrin", "17 commands"},
        {SC_UNTERMINATED, "is not compatible with this version of Kestrin", "name is not terminated"},
        {SC_DCCKIND, "is not compatible with this version of Kestrin", "DCC plug-in"},
    };
    // A good plug-in is installed and saved first, so the count starts at 1 and the list starts
    // unchanged. Each refusal must leave both as they are.
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    g_scControl->Save();
    for (const auto& c : cases) {
        ExpectBox(IDOK);
        EXPECT_FALSE(g_scControl->Install(c.path.c_str())) << c.path;
        const CString shown = boxes.Shown().back().text;
        EXPECT_NE(shown.Find(c.opening), -1) << shown;
        EXPECT_NE(shown.Find(c.reason), -1) << shown;
        EXPECT_EQ(g_scControl->GetCount(), 1);
        EXPECT_FALSE(g_scControl->IsChanged());
        // RTLD_NOLOAD loads nothing and returns a handle just for a library that is already in the
        // process, so null proves that the refused one was let go.
        EXPECT_EQ(dlopen(c.path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << c.path << ": refused, yet still loaded";
    }
    // The installed one still works.
    Run("/echo still 3");
    EXPECT_EQ(Log(), "Init 2 1\nStartup\necho [still] 3\n");
}

TEST_F(SCPlugInTest, AnEntryThatNoLongerLoadsIsDroppedAtTheNextSave)
{
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt("SC Plug-ins", "Count", 3);
    app->WriteProfileString("SC Plug-ins", "00000000", SC_GOOD);
    app->WriteProfileString("SC Plug-ins", "00000001", SC_NOINIT);
    app->WriteProfileString("SC Plug-ins", "00000002", SC_TWIN);
    // Destroy sets g_scControl to null, so the pointer to the fixture's own control is kept aside
    // and put back after the block.
    CSCControl* kept = g_scControl;
    {
        ExpectBox(IDOK);
        CSCControl loaded;
        EXPECT_EQ(loaded.GetCount(), 2);
        // The refused middle entry leaves no gap: the twin, stored at place 2, is now at place 1.
        EXPECT_EQ(loaded.GetPlugIn(1)->GetName(), "Test twin");
        loaded.Destroy();
    }
    g_scControl = kept;
    // The test makes no call to Save; by the time Destroy has returned, the stored list matches
    // what was loaded.
    EXPECT_EQ(app->GetProfileInt("SC Plug-ins", "Count", 0), 2u);
    EXPECT_EQ(app->GetProfileString("SC Plug-ins", "00000001", ""), SC_TWIN);
}

TEST_F(SCPlugInTest, AnEmptyEntryStopsTheReadingWithAWarningAndWhatFollowsIsDropped)
{
    CWinApp* app = AfxGetApp();
    // The third entry names a plug-in that would load, yet it isn't reached. An entry that fails
    // to load is skipped and reading goes on, but an empty one ends the reading.
    app->WriteProfileInt("SC Plug-ins", "Count", 3);
    app->WriteProfileString("SC Plug-ins", "00000000", SC_GOOD);
    app->WriteProfileString("SC Plug-ins", "00000001", "");
    app->WriteProfileString("SC Plug-ins", "00000002", SC_TWIN);
    CSCControl* kept = g_scControl;
    {
        ExpectBox(IDOK);
        CSCControl loaded;
        EXPECT_EQ(loaded.GetCount(), 1);
        EXPECT_EQ(boxes.Shown().back().text,
                  "There was a problem loading plug-in settings from the registry - some of the plug-ins that were  "
                  "installed appear to have been lost.");
        loaded.Destroy();
    }
    g_scControl = kept;
    EXPECT_EQ(app->GetProfileInt("SC Plug-ins", "Count", 0), 1u);
}

TEST_F(SCPlugInTest, TheEarlierPlugInRunsASharedCommandAndANameDifferingInCaseIsAnother)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    ASSERT_TRUE(g_scControl->Install(SC_TWIN));
    // Both plug-ins offer echo. The list is searched in order, so the one at place 0 gets the call
    // and the twin's log stays without it.
    Run("/echo first 1");
    EXPECT_NE(Log(0).find("echo [first] 1"), std::string::npos) << Log(0);
    EXPECT_EQ(Log(1).find("echo"), std::string::npos) << Log(1);
    // Names are told apart exactly: only the same name is a second copy.
    EXPECT_TRUE(g_scControl->Install(SC_CAPITALS));
    EXPECT_EQ(g_scControl->GetCount(), 3);
    EXPECT_EQ(g_scControl->GetPlugIn(2)->GetName(), "TEST PLUG-IN");
}

// Windows a plug-in asks for while there is no main window (from Init at start-up, say): none
// is made, nothing is handed out and nothing is left behind.
TEST_F(SCPlugInTest, WindowsAskedForWithoutAMainWindowAreRefusedAndLeaveNothing)
{
    // Installed while the main window is still there, so what fails later is the request for a
    // window and not the installation.
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    CVariable size;
    size.SetType("ii");
    size.GetComponent(0).num = 10;
    size.GetComponent(1).num = 10;
    CWnd* main = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = nullptr;
    // The result 1 says that the command was found and run, not that a window was made; the log
    // shows what the plug-in got back.
    for (const char* command : {"Graph", "Fixed"})
        EXPECT_EQ(g_scControl->CallCommand(command, &size, nullptr), 1);
    // Put back before anything else, because the rest of the test and the tear-down run with the
    // frame as main window.
    AfxGetApp()->m_pMainWnd = main;
    const std::string log = Log();
    EXPECT_NE(log.find("Graph (nil) -7 -7 -7 none"), std::string::npos) << log;
    EXPECT_NE(log.find("Fixed (nil) -7 -7 -7 none"), std::string::npos) << log;
    EXPECT_TRUE(CRealWindow::All().empty());
}

TEST_F(SCPlugInTest, TypedWordsBecomeTheCommandsTypes)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    // Words are matched to the command's types in order, and a string at the end takes the rest of
    // the line: for "is", "5 hello world" gives 5 and "hello world". Commands are found whatever
    // their case, and the plug-in is told the name as it was typed.
    const struct {
        const char* line;
        const char* logged;  // what the plug-in got, or nothing
        const char* said;    // what the pane got, or nothing
    } cases[] = {
        {"/Rest 5 hello world", "Rest [hello world] 5", ""},
        {"/ECHO abc 12", "ECHO [abc] 12", ""},
        {"/rest -1 x", "", "! While attempting to parse parameters for rest (type is), -1  could not be interpreted as an integer."},
        {"/echo", "", "! Insufficient parameters provided when calling echo. This plug-in command requires parameters of type si."},
        {"/arr a b", "", "! Attempt to call plug-in command arr with /-command, but this requires parameters of type as and arrays can't be entered in /-commands."},
    };
    for (const auto& c : cases) {
        // The log is cumulative, so its old length marks where this line's entry begins. A line
        // that is refused must add nothing.
        const std::string before = Log();
        const std::size_t lines = Output().size();
        Run(c.line);
        const std::string added = Log().substr(before.size());
        EXPECT_EQ(added, *c.logged ? std::string(c.logged) + "\n" : "") << c.line;
        const std::vector<std::string> output = Output();
        if (*c.said) {
            // Exactly one message is expected for a refused line; the assertion also keeps back()
            // from being called on an empty list.
            ASSERT_EQ(output.size(), lines + 1) << c.line;
            EXPECT_EQ(output.back(), c.said);
        } else {
            EXPECT_EQ(output.size(), lines) << c.line;
        }
    }
}

TEST_F(SCPlugInTest, TheHostFunctionsReadAndWriteValuesAndSettings)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    CVariable value;
    // The type string reads as s, i, as, ai and af, which makes five components, numbered 0 to 4
    // below.
    value.SetType("siasaiaf");
    // Longer than the plug-in is given: 254 of the 300 characters arrive, as the log shows.
    value.GetComponent(0).str = CString(std::string(300, 'x').c_str());
    value.GetComponent(1).num = 17;
    value.GetComponent(2).strs.Add("zero");
    value.GetComponent(2).strs.Add("one");
    value.GetComponent(3).nums.Add(5);
    value.GetComponent(4).funcs.Add("Func");
    CVariable result;
    g_commandProcessor->Dispatch("Host", &value, "", "", nullptr, &result);
    EXPECT_EQ(Log().substr(Log().find("Host")),
              "Host s=" + std::string(254, 'x') +
                  " i=17 i0=-1 n=2 as1=one as9=(null) ai0=5 ai-s=0 af0=Func f=(null) out=(null) as0=changed ai0'=99 "
                  "af0'=Other sys=found nosys=none\n");
    // The plug-in changed its own copy.
    EXPECT_EQ(value.GetComponent(2).strs.GetAt(0), CString("zero"));

    // Only what CreateVariable made comes back as the result.
    CVariable none;
    none.SetType("");
    g_commandProcessor->Dispatch("Make", &none, "", "", nullptr, &result);
    EXPECT_EQ(result.GetTypeString(), "sias");
    EXPECT_EQ(result.GetComponent(0).str, "made");
    EXPECT_EQ(result.GetComponent(1).num, 42);
    // A pointer CreateVariable did not make (here the plug-in's own parameters) is neither taken
    // nor deleted: a bug box says so and the result stays.
    CVariable word;
    word.SetType("s");
    word.GetComponent(0).str = "mine";
    ExpectBox(IDOK);
    g_commandProcessor->Dispatch("Back", &word, "", "", nullptr, &result);
    EXPECT_NE(Log().find("Back\n"), std::string::npos) << Log();
    EXPECT_NE(boxes.Shown().back().text.Find("SCPlugInHost"), -1) << boxes.Shown().back().text;
    EXPECT_EQ(result.GetTypeString(), "sias");
    EXPECT_EQ(word.GetComponent(0).str, "mine");
    // A script's value of the wrong types never reaches the plug-in.
    const std::string before = Log();
    g_commandProcessor->Dispatch("Host", &none, "", "", nullptr, &result);
    EXPECT_EQ(Log(), before);
    // Nothing stands between "had" and the comma because the value passed has an empty type
    // string.
    EXPECT_EQ(Output().back(), "Incorrect parameters calling plug-in command Host; had , expected siasaiaf.");

    Run("/profile key");
    // The search runs from the end, since the log already holds the earlier calls. The stored text
    // is "hello", and the shorter reads give "he" and an empty string instead of failing.
    EXPECT_EQ(Log().substr(Log().rfind("Profile")), "Profile 12 -5 zero=XXXXXXX three=he one=[]\n");
    // The section name is built from the plug-in's name, which keeps one plug-in's settings apart
    // from another's.
    EXPECT_EQ(AfxGetApp()->GetProfileString("Plug-in Test plug-in", "keys", ""), "hello");

    Run("/text a line for the window");
    EXPECT_EQ(Log().substr(Log().rfind("Text")), "Text window\n");
    // The window is still found as "plugtext" although its title has changed, so the lookup
    // doesn't go by the title.
    CPlumWnd* text = g_switchBar->FindTextWindow("plugtext");
    ASSERT_NE(text, nullptr);
    CString title;
    text->GetWindowText(title);
    EXPECT_EQ(title, "Renamed");
}

TEST_F(SCPlugInTest, GraphicsWindowsAreSizeCheckedAndPassOnTheMouseUntilThePlugInGoes)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    // Each side must be from 1 to 512. The 65536 by 65536 case shows why the sides are checked and
    // not just their product: 2^32 wraps to 0 in 32 bits and would pass as small.
    const struct {
        const char* line;
        bool made;
    } cases[] = {
        {"/graph 512 512", true}, {"/graph 513 512", false}, {"/graph 0 10", false},
        {"/graph 10 0", false},   {"/graph 65536 65536", false}, {"/graph 3 2", true},
    };
    for (const auto& c : cases) {
        Run(c.line);
        const std::string log = Log();
        // Earlier sizes are in the log too, so the last entry is the one this line made.
        const std::string last = log.substr(log.rfind("graph"));
        if (c.made)
            EXPECT_EQ(last.find("(nil)"), std::string::npos) << c.line << last;
        else
            EXPECT_NE(last.find("(nil) -7 -7 -7 none"), std::string::npos) << c.line << last;
    }
    std::string log = Log();
    EXPECT_NE(log.find(" 3 2 12 pixels"), std::string::npos) << log;  // 9 bytes a row, padded to 12

    CWnd* small = nullptr;
    for (int i = 0; i < g_switchBar->GetButtonCount(); ++i) {
        CPlumWnd* window = g_switchBar->GetButtonWindow(i);
        CRect client;
        window->GetClientRect(&client);
        // The 512 by 512 window is open as well, so the class word alone wouldn't tell the two
        // apart; the client size does.
        if (window->GetClassWord() == "CGraphicsWindow" && client.Width() == 3 && client.Height() == 2)
            small = window;
    }
    ASSERT_NE(small, nullptr);
    const HWND handle = small->m_hWnd;
    ::SendMessage(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1));
    char expected[96];
    // The entry must carry the handle of the window that was clicked and the point 2, 1, which is
    // the last pixel of a 3 by 2 picture.
    std::snprintf(expected, sizeof expected, "Event %p 0 2 1\n", static_cast<void*>(handle));
    EXPECT_NE(Log().find(expected), std::string::npos) << Log();

    // Removal closes both windows first, telling the plug-in (code 5) while it is still loaded.
    g_scControl->Remove(0);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(g_scControl->GetCount(), 0);
    // Read from the profile because the log went with the library. The count is 2 for the two
    // sizes that were accepted, 512 by 512 and 3 by 2.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Plug-in Test plug-in", "closed", 0), 2u);
}

TEST_F(SCPlugInTest, FixedWindowsHaveTheirSizeAndCloseBeforeThePlugInsUnloadAtExit)
{
    ASSERT_TRUE(g_scControl->Install(SC_GOOD));
    Run("/fixed 120 80");
    Run("/fixed 60 40");
    Run("/fixed 0 40");
    // The third request has a width of 0 and adds no window.
    ASSERT_EQ(CRealWindow::All().size(), 2u);
    const HWND first = CRealWindow::All()[0];
    CRect client;
    ::GetClientRect(first, &client);
    // The size asked for is that of the client area, so borders and title come on top of it.
    EXPECT_EQ(client.Width(), 120);
    EXPECT_EQ(client.Height(), 80);
    // A copy, because the list is emptied as the windows close and the handles are needed
    // afterwards.
    const std::vector<HWND> windows = CRealWindow::All();
    g_scControl->Destroy();
    EXPECT_EQ(g_scControl, nullptr);
    for (HWND window : windows)
        EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(CRealWindow::All().empty());
}

// A quit while a plug-in's Setup box is open ends the plug-ins before Setup has returned: its
// library stays loaded until Setup is back out of it, and goes then.
TEST_F(SCPlugInTest, AQuitWhileAPlugInsSetupBoxIsOpenFreesItsLibraryOnlyOnceSetupHasReturned)
{
    ASSERT_TRUE(g_scControl->Install(SC_SETUP));
    // Fetched now, because g_scControl is null once the quit has been handled.
    CSCPlugIn* plugIn = g_scControl->GetPlugIn(0);
    ::PostMessage(AfxGetMainWnd()->m_hWnd, WM_CLOSE, 0, 0);
    // The close is posted and not sent, so it waits in the queue until the box inside Setup
    // handles messages. That is how the quit arrives while the plug-in's code is still on the call
    // stack; unloading the library at that moment would leave Setup nothing to return to.
    ExpectBox(IDOK);
    plugIn->Setup();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Setup plug-in");
    EXPECT_EQ(g_scControl, nullptr) << "the quit ended the plug-ins while the box was open";
    // Checked after Setup is back: the postponed unloading must have happened by now, without
    // another call to ask for it.
    EXPECT_EQ(dlopen(SC_SETUP, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library outlived its last call";
}

}  // namespace
