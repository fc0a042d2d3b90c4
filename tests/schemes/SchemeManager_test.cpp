/*
 * Drives CSchemeManager against a temporary program folder and registry settings, and checks the
 * list it keeps, the scheme it picks and what windows then draw. Slot 0 holds a default scheme;
 * further schemes come from the stored list when a manager is constructed, or from Install,
 * CreateNew and SaveCopyAs. A lookup prefers the highest slot that matches and ends at the
 * default. Tests that draw put the manager into g_schemeManager before creating windows and take
 * it away after those are gone. Expected message boxes are announced before the call that shows
 * them.
 */
#include "schemes/SchemeManager.h"

#include "Framework.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeURL.h"
#include "support/ClassWordWindow.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Wnd.h"
#include "ui/WinApp.h"
#include "windows/BackgroundWindow.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const SchemeTarget kChannel{SchemeTarget::Channel, "#kestrin"};

// Sets up what a manager needs at construction: the registry key its list is stored under and the
// program folder its relative paths start from. A test that uses List therefore calls it before
// creating its manager.
class SchemeManagerTest : public ::testing::Test {
protected:
    SchemeManagerTest()
    {
        m_app.SetRegistryKey("Orvanne");
        g_programFolder = CString(m_home.Path().c_str()) + "\\";
        m_home.MakeFolder("schemes");
    }
    // The folder is a global that outlives the fixture, so it is emptied to keep this path from
    // the next test.
    ~SchemeManagerTest() override { g_programFolder.Empty(); }

    // A scheme file for channels matching mask, told apart by its background.
    std::string Write(const std::string& name, const char* mask, COLORREF background)
    {
        CScheme scheme;
        scheme.GetUsage().SetMode(CSchemeUsage::Channels, mask);
        scheme.SetBackgroundColour(background);
        scheme.Save((m_home / name).c_str());
        return m_home / name;
    }
    // Stores a list as a manager would find it at start: Count, then one path per eight-digit
    // name, 00000000, 00000001 and so on. The default scheme is not part of it.
    void List(std::initializer_list<const char*> paths)
    {
        m_app.WriteProfileInt("Scheme manager", "Count", int(paths.size()));
        int i = 0;
        for (const char* path : paths) {
            CString name;
            name.Format("%08i", i++);
            m_app.WriteProfileString("Scheme manager", name, path);
        }
    }
    CString Stored(int i)
    {
        CString name;
        name.Format("%08i", i);
        return m_app.GetProfileString("Scheme manager", name, "(none)");
    }

    // Declared ahead of m_app and so destroyed after it, as members go in reverse order.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    TempDir m_home;
    HeadlessBoxes m_boxes;
};

TEST_F(SchemeManagerTest, TheNewestMatchingSchemeWinsAndMovingChangesThat)
{
    Write("schemes/a.KestrinScheme", "#kest*", RGB(1, 0, 0));
    Write("schemes/b.KestrinScheme", "#*", RGB(2, 0, 0));
    CSchemeManager manager;
    ASSERT_TRUE(manager.Install((m_home / "schemes/a.KestrinScheme").c_str()));
    ASSERT_TRUE(manager.Install((m_home / "schemes/b.KestrinScheme").c_str()));
    EXPECT_EQ(manager.GetCount(), 3);
    EXPECT_EQ(manager.FindSchemeFor(kChannel)->GetBackgroundColour(), RGB(2, 0, 0));
    // Up means towards slot 0. The two trade places, a moves to slot 2 and now wins for #kestrin,
    // while #other still gets b because #kest* does not match it.
    manager.MoveUp(2);
    EXPECT_EQ(manager.FindSchemeFor(kChannel)->GetBackgroundColour(), RGB(1, 0, 0));
    EXPECT_EQ(manager.FindSchemeFor(SchemeTarget{SchemeTarget::Channel, "#other"})->GetBackgroundColour(),
              RGB(2, 0, 0));
    manager.MoveDown(1);
    EXPECT_EQ(manager.FindSchemeFor(kChannel)->GetBackgroundColour(), RGB(2, 0, 0));
    // Removing the scheme in use falls back to the next that matches, at worst the default.
    manager.Remove(2);
    EXPECT_EQ(manager.FindSchemeFor(kChannel)->GetBackgroundColour(), RGB(1, 0, 0));
    manager.Remove(1);
    EXPECT_EQ(manager.FindSchemeFor(kChannel), manager.GetScheme(0));
    // The cast picks the overload that takes a window; with none given the default is the answer.
    EXPECT_EQ(manager.FindSchemeFor(static_cast<const CWnd*>(nullptr)), manager.GetScheme(0));
}

TEST_F(SchemeManagerTest, APaneShowsItsWindowsSchemeAndFallsBackAtOnceWhenItIsRemoved)
{
    CScheme green;
    green.GetUsage().SetMode(CSchemeUsage::BuiltIns, "CBackgroundWindow");
    green.SetBackgroundColour(RGB(0, 128, 0));
    green.Save((m_home / "green.KestrinScheme").c_str());
    // The window is given no manager; it finds its scheme through this global, which therefore has
    // to be set before the first paint.
    g_schemeManager = new CSchemeManager;
    ASSERT_TRUE(g_schemeManager->Install((m_home / "green.KestrinScheme").c_str()));
    {
        CBackgroundWindow window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, "background", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
        PumpPending();
        EXPECT_EQ(HeadlessDisplay::Active()->Snapshot(window.m_hWnd).GetPixel(100, 50), RGB(0, 128, 0));
        // No Invalidate follows: the removal itself must get the window repainted, here in the
        // default's white.
        g_schemeManager->Remove(1);
        PumpPending();
        EXPECT_EQ(HeadlessDisplay::Active()->Snapshot(window.m_hWnd).GetPixel(100, 50), RGB(255, 255, 255));
    }
    // Deleted after the block has destroyed the window, and reset so that later tests do not meet
    // a dangling pointer.
    delete g_schemeManager;
    g_schemeManager = nullptr;
}

// A chat window as the usage rules see it, with a text pane.
class ChatStandIn : public ClassWordWindow {
public:
    using ClassWordWindow::ClassWordWindow;
    COutputWnd pane{1};
};

struct ChatCase {
    const char* word;
    const char* title;
    const char* scriptName;
    COLORREF background;  // of the scheme the window draws with
};

TEST_F(SchemeManagerTest, ChatWindowsDrawWithTheSchemeTheirClassWordAndNameMatch)
{
    const COLORREF green = RGB(0, 128, 0), blue = RGB(0, 0, 128), white = RGB(255, 255, 255);
    // Installed first: two channels, a private chat and built-in windows.
    CScheme first;
    first.GetUsage().m_channels = {"#alpha", "#beta"};
    first.GetUsage().m_nicks = {"alice"};
    // The part after the colon limits the entry to the text window whose script name is notes.
    first.GetUsage().m_windows = {"CCommandLineWindow", "CTextWindow:notes"};
    first.SetBackgroundColour(green);
    first.Save((m_home / "first.KestrinScheme").c_str());
    // Installed later, so it wins where both match.
    CScheme second;
    second.GetUsage().m_channels = {"#beta"};
    // Emptied so that this scheme cannot take the private chats, whatever a new scheme's usage
    // starts with.
    second.GetUsage().m_nicks.clear();
    second.GetUsage().m_windows = {"CNotifyList"};
    second.SetBackgroundColour(blue);
    second.Save((m_home / "second.KestrinScheme").c_str());

    g_schemeManager = new CSchemeManager;
    ASSERT_TRUE(g_schemeManager->Install((m_home / "first.KestrinScheme").c_str()));
    ASSERT_TRUE(g_schemeManager->Install((m_home / "second.KestrinScheme").c_str()));
    {
        CMDIFrameWnd* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        // #beta matches both schemes and gets blue, as the second sits in the higher slot. The
        // topic after the channel and the address after alice must not spoil the match. Of the two
        // text windows, the one with the script name notes is matched. Rows that neither scheme
        // names get the default's white.
        const ChatCase cases[] = {
            {"CChanWnd", "#alpha - first topic", "", green},
            {"CChanWnd", "#beta - second topic", "", blue},
            {"CChanWnd", "#gamma", "", white},
            {"CMessageWnd", "alice (alice@example.org)", "", green},
            {"CMessageWnd", "bob (bob@example.org)", "", white},
            {"CCommandLineWindow", "Command line", "", green},
            {"CTextWindow", "Notes from a script", "notes", green},
            {"CTextWindow", "Other output", "other", white},
            {"CNotifyList", "Notify people", "", blue},
        };
        std::vector<ChatStandIn*> windows;
        for (const ChatCase& c : cases) {
            auto* window = new ChatStandIn(c.word, c.scriptName);
            ASSERT_TRUE(window->CMDIChildWnd::Create(nullptr, c.title, PLUMWND_VISIBLE, CRect(0, 0, 160, 120), frame));
            CRect client;
            window->GetClientRect(&client);
            ASSERT_TRUE(window->pane.Create(client, window, 1));
            window->pane.AddText(CellText("hello"));
            windows.push_back(window);
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const CScheme* scheme = g_schemeManager->FindSchemeFor(windows[i]);
            ASSERT_NE(scheme, nullptr);
            EXPECT_EQ(scheme->GetBackgroundColour(), cases[i].background) << cases[i].title;
        }
        // What the panes show: one window at a time in front.
        for (std::size_t i = 0; i < windows.size(); ++i) {
            windows[i]->BringWindowToTop();
            windows[i]->pane.Invalidate(FALSE);
            PumpPending();
            CRect frameRect, paneRect;
            frame->GetWindowRect(&frameRect);
            windows[i]->pane.GetWindowRect(&paneRect);
            const Surface shot = HeadlessDisplay::Active()->Snapshot(frame->m_hWnd);
            // The snapshot's origin is the frame's corner, while both rectangles are in screen
            // coordinates, so the frame's corner is subtracted. The sample lies 60 pixels right of
            // the pane's left edge and 12 above its bottom.
            EXPECT_EQ(shot.GetPixel(paneRect.left - frameRect.left + 60, paneRect.bottom - frameRect.top - 12),
                      cases[i].background)
                << cases[i].title;
        }
        // The windows go, with their pending messages pumped, while the manager they draw with
        // still exists.
        frame->DestroyWindow();
        PumpPending();
    }
    delete g_schemeManager;
    g_schemeManager = nullptr;
}

TEST_F(SchemeManagerTest, TheListIsKeptRelativeToTheProgramFolderWithItsCase)
{
    Write("schemes/My Scheme.KestrinScheme", "#*", RGB(3, 0, 0));
    {
        CSchemeManager manager;
        ASSERT_TRUE(manager.Install((m_home / "schemes/My Scheme.KestrinScheme").c_str()));
        // Install was given the full path; the program folder is taken off the front, while the
        // case and the slash stay.
        EXPECT_EQ(manager.GetPath(1), "schemes/My Scheme.KestrinScheme");
        EXPECT_EQ(manager.GetDisplayName(1), "My Scheme");
    }
    EXPECT_EQ(m_app.GetProfileInt("Scheme manager", "Count", 0), 1u);
    EXPECT_EQ(Stored(0), "schemes/My Scheme.KestrinScheme");
    CSchemeManager again;
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetScheme(1)->GetBackgroundColour(), RGB(3, 0, 0));
}

TEST_F(SchemeManagerTest, TheListMovesTheSelectedSchemeAndKeepsItSelected)
{
    Write("a.KestrinScheme", "#*", 0);
    Write("b.KestrinScheme", "#*", 0);
    Write("c.KestrinScheme", "#*", 0);
    List({"a.KestrinScheme", "b.KestrinScheme", "c.KestrinScheme"});
    CSchemeManager manager;
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP, RECT{0, 0, 200, 200}, nullptr, 0));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 150}, &page, 1));
    manager.FillList(list);
    auto lines = [&] {
        std::string text;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString line;
            list.GetText(i, line);
            text += line.c_str();
        }
        return text;
    };
    EXPECT_EQ(lines(), "abc");
    EXPECT_EQ(list.GetCurSel(), -1);
    list.SetCurSel(2);
    manager.MoveUp(list);
    EXPECT_EQ(lines(), "acb");
    EXPECT_EQ(list.GetCurSel(), 1);
    manager.MoveDown(list);
    EXPECT_EQ(lines(), "abc");
    EXPECT_EQ(list.GetCurSel(), 2);
    // The first cannot go up, the last not down.
    m_boxes.ExpectBox(IDOK);
    manager.MoveDown(list);
    list.SetCurSel(0);
    m_boxes.ExpectBox(IDOK);
    manager.MoveUp(list);
    EXPECT_EQ(lines(), "abc");
    page.DestroyWindow();
}

TEST_F(SchemeManagerTest, DisplayNamesLoseFolderAndExtension)
{
    Write("schemes/Word.KestrinScheme", "#*", 0);
    Write("plain", "#*", 0);
    // The backslash and the lower-case extension differ from the file as written, yet it must be
    // found and its extension stripped. The second name has neither folder nor extension to lose.
    List({"schemes\\Word.kestrinscheme", "plain"});
    CSchemeManager manager;
    ASSERT_EQ(manager.GetCount(), 3);
    EXPECT_EQ(manager.GetDisplayName(1), "Word");
    EXPECT_EQ(manager.GetDisplayName(2), "plain");
}

TEST_F(SchemeManagerTest, ADamagedListEntryIsReportedAndTheRestStillLoads)
{
    Write("one.KestrinScheme", "#*", RGB(1, 0, 0));
    Write("three.KestrinScheme", "#*", RGB(3, 0, 0));
    List({"one.KestrinScheme", "", "three.KestrinScheme"});
    m_boxes.ExpectBox(IDOK);
    {
        CSchemeManager manager;
        EXPECT_EQ(manager.GetCount(), 3);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "There was a problem loading scheme settings from the registry - some of "
                                           "the schemes that were  installed appear to have been lost.");
    }
    EXPECT_EQ(m_app.GetProfileInt("Scheme manager", "Count", 0), 2u);
    // The stored list is closed up: the third path moves from 00000002 to 00000001.
    EXPECT_EQ(Stored(1), "three.KestrinScheme");
}

TEST_F(SchemeManagerTest, AnUnreadableSchemeIsReportedWithItsPathAndDroppedFromTheList)
{
    // 19 bytes, enough for the 16-byte magic to be compared; a file shorter than the magic would
    // give the reason for a corrupt file instead.
    m_home.Write("bad.KestrinScheme", "not a scheme at all");
    Write("good.KestrinScheme", "#*", RGB(5, 0, 0));
    List({"bad.KestrinScheme", "good.KestrinScheme"});
    m_boxes.ExpectBox(IDOK);
    {
        CSchemeManager manager;
        EXPECT_EQ(manager.GetCount(), 2);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "Problem loading scheme file bad.KestrinScheme: Not a valid scheme file");
    }
    EXPECT_EQ(m_app.GetProfileInt("Scheme manager", "Count", 0), 1u);
    EXPECT_EQ(Stored(0), "good.KestrinScheme");
    // The file itself is left as it was.
    EXPECT_EQ(m_home.Read("bad.KestrinScheme"), "not a scheme at all");
}

TEST_F(SchemeManagerTest, AFailedInstallShowsTheReasonAndAddsNothing)
{
    CSchemeManager manager;
    m_boxes.ExpectBox(IDOK);
    EXPECT_FALSE(manager.Install((m_home / "missing.KestrinScheme").c_str()));
    EXPECT_EQ(manager.GetCount(), 1);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // The path is shown in full, just as it was passed to Install, while an entry from the stored
    // list is reported by its relative path.
    EXPECT_EQ(m_boxes.Shown()[0].text,
              CString(("Problem loading scheme file " + (m_home / "missing.KestrinScheme") + ": Error loading scheme file").c_str()));
}

TEST_F(SchemeManagerTest, NoMoreThanHundredTwentyEightSchemes)
{
    Write("s.KestrinScheme", "#*", 0);
    CSchemeManager manager;
    // Starts at 1 because the default already takes a slot, so MaxSchemes - 1 installs fill the
    // list. The same file may be installed repeatedly.
    for (int i = 1; i < CSchemeManager::MaxSchemes; ++i)
        ASSERT_TRUE(manager.Install((m_home / "s.KestrinScheme").c_str()));
    m_boxes.ExpectBox(IDOK);
    EXPECT_FALSE(manager.Install((m_home / "s.KestrinScheme").c_str()));
    EXPECT_EQ(manager.GetCount(), CSchemeManager::MaxSchemes);
    m_boxes.ExpectBox(IDOK);
    // A full list must stop CreateNew too, without leaving a file behind.
    EXPECT_FALSE(manager.CreateNew((m_home / "t.KestrinScheme").c_str()));
    EXPECT_FALSE(m_home.Exists("t.KestrinScheme"));
}

TEST_F(SchemeManagerTest, NoMoreEntriesAreReadThanTheListCanHold)
{
    Write("s.KestrinScheme", "#*", 0);
    // A damaged list: a count no list of ours can have, and entries only past the room for them.
    m_app.WriteProfileInt("Scheme manager", "Count", 2000000);
    m_app.WriteProfileString("Scheme manager", "00000000", "s.KestrinScheme");
    // With the default in slot 0 there is room for the entries 0 to MaxSchemes - 2. The loop
    // begins at the first one past that, so a manager that reads too far would find these four and
    // its count would show it.
    for (int i = CSchemeManager::MaxSchemes - 1; i < CSchemeManager::MaxSchemes + 3; ++i) {
        CString name;
        name.Format("%08i", i);
        m_app.WriteProfileString("Scheme manager", name, "s.KestrinScheme");
    }
    m_boxes.ExpectBox(IDOK);
    {
        CSchemeManager manager;
        EXPECT_EQ(manager.GetCount(), 2);
        // The many absent entries lead to a single box, not one each.
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_NE(m_boxes.Shown()[0].text.Find("appear to have been lost"), -1);
    }
    EXPECT_EQ(m_app.GetProfileInt("Scheme manager", "Count", 0), 1u);
}

TEST_F(SchemeManagerTest, NewAndCopiedSchemesAreSavedAtOnce)
{
    Write("a.KestrinScheme", "#a*", RGB(7, 0, 0));
    CSchemeManager manager;
    ASSERT_TRUE(manager.Install((m_home / "a.KestrinScheme").c_str()));
    ASSERT_TRUE(manager.CreateNew((m_home / "new.KestrinScheme").c_str()));
    // Slot 1 is the installed a, slot 2 the new scheme; the copy lands in slot 3.
    ASSERT_TRUE(manager.SaveCopyAs(1, (m_home / "copy.KestrinScheme").c_str()));
    EXPECT_EQ(manager.GetCount(), 4);
    EXPECT_EQ(manager.GetPath(3), "copy.KestrinScheme");
    // Both schemes are read from disk while the manager still exists, so the files were written by
    // the calls themselves and not at shutdown.
    EXPECT_EQ(CScheme((m_home / "copy.KestrinScheme").c_str()).GetBackgroundColour(), RGB(7, 0, 0));
    EXPECT_EQ(CScheme((m_home / "new.KestrinScheme").c_str()).GetBackgroundColour(), 0xFFFFFFu);
}

TEST_F(SchemeManagerTest, AnEditIsAppliedToTheSlotAndSavedAtTheEnd)
{
    Write("a.KestrinScheme", "#*", RGB(1, 0, 0));
    CSchemeManager manager;
    ASSERT_TRUE(manager.Install((m_home / "a.KestrinScheme").c_str()));
    CScheme* work = manager.BeginEdit(1);
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(manager.IsEditing());
    work->SetBackgroundColour(RGB(2, 0, 0));
    // The applied scheme goes into the slot and a different object comes back, so the caller has
    // to carry on with the returned pointer. The file keeps the old colour, 1, until the edit
    // ends.
    work = manager.ApplyEdit(1, work);
    EXPECT_EQ(manager.GetScheme(1)->GetBackgroundColour(), RGB(2, 0, 0));
    EXPECT_NE(work, manager.GetScheme(1));
    EXPECT_EQ(CScheme((m_home / "a.KestrinScheme").c_str()).GetBackgroundColour(), RGB(1, 0, 0));
    work->SetBackgroundColour(RGB(3, 0, 0));
    // Takes over the last change without a further ApplyEdit and writes it out, so the file now
    // holds the 3.
    manager.EndEdit(1, work);
    EXPECT_FALSE(manager.IsEditing());
    EXPECT_EQ(CScheme((m_home / "a.KestrinScheme").c_str()).GetBackgroundColour(), RGB(3, 0, 0));
}

TEST_F(SchemeManagerTest, TheDefaultSchemeCannotBeEditedOrRemoved)
{
    CSchemeManager manager;
    m_boxes.ExpectBox(IDOK);
    // A refused edit gives null after its box, and the manager must not be left in the editing
    // state.
    EXPECT_EQ(manager.BeginEdit(0), nullptr);
    EXPECT_FALSE(manager.IsEditing());
    m_boxes.ExpectBox(IDOK);
    manager.Remove(0);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
}

}  // namespace
