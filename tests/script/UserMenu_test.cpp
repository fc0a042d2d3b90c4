/*
 * Checks the four user menus from storage to command: loading and saving their registry sections,
 * building popups with other menus included, routing a command id back to its menu, asking for
 * confirmation, and editing through a list box. Tests write the sections first and then reach the
 * menus through the preferences, which load them once, at first use. A chosen item comes back as a
 * WM_COMMAND whose id lies in its menu's block of 100. The nick and channel it acts on wait in two
 * globals set when a popup is shown.
 */
#include "script/UserMenu.h"

#include "Framework.h"
#include "base/RegistryStore.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "script/ModuleControl.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the list box shows for an item with an empty caption.
const char* const Dashes = "------------------------------";

// An item as stored: an empty name makes a separator, and `owner` is the id of the module the item
// belongs to.
struct Item {
    const char* name;
    const char* function;
    int confirm;
    int owner;
};

// Settings in a fresh config folder, a main window that records the
// commands the popups post, and the preferences that own the four menus.
class UserMenuTest : public ::testing::Test {
protected:
    // The preferences are deliberately not made here: a test must be able to write its sections
    // before they load. The two targets are globals, so a value from an earlier test has to be
    // cleared.
    UserMenuTest()
    {
        m_app.SetRegistryKey("Orvanne");
        EXPECT_TRUE(m_main.CreateTop(RECT{0, 0, 300, 200}, WS_POPUP | WS_VISIBLE));
        m_app.m_pMainWnd = &m_main;
        g_menuTargetNick = g_menuTargetChannel = CString();
    }
    // The global pointer goes before the preferences it points to, and both go while the app, its
    // config folder and the main window still exist. The pump then drops messages still waiting.
    ~UserMenuTest() override
    {
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        PumpPending();
    }

    // Keys are the item's number followed by the field, such as "0Name" or "2Owner". Call it
    // before the first Prefs() or Menu(), as menus already loaded do not see later writes.
    void WriteMenu(const char* section, const std::vector<Item>& items)
    {
        m_app.WriteProfileInt(section, "Count", int(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string n = std::to_string(i);
            m_app.WriteProfileString(section, (n + "Name").c_str(), items[i].name);
            m_app.WriteProfileString(section, (n + "Function").c_str(), items[i].function);
            m_app.WriteProfileInt(section, (n + "Confirm").c_str(), items[i].confirm);
            m_app.WriteProfileInt(section, (n + "Owner").c_str(), items[i].owner);
        }
    }

    // The preferences, loaded from what the registry holds now.
    CUserPrefs& Prefs()
    {
        // Made on first use and kept, so references from Menu() stay good for the whole test.
        if (!m_prefs) {
            m_prefs = std::make_unique<CUserPrefs>();
            g_state.userPrefs = m_prefs.get();
        }
        return *m_prefs;
    }
    // The number must be one of the four menus, since GetUserMenu gives null for others.
    UserMenu& Menu(int number) { return *Prefs().GetUserMenu(number); }
    // The "User" module's id, which items stored with owner 0 stand for.
    int UserId() { return Prefs().GetModules()->GetUserModuleId(); }

    // What the next run of the program would read.
    void NextRun()
    {
        // Flushing writes the settings out and the reset drops what is held in memory, so later
        // reads come from the saved file. A failed flush leaves only this helper; the test itself
        // goes on.
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    MessageLog m_log{{WM_COMMAND}};
    // Built with m_log, so it must stay declared after it.
    RecordingWnd m_main{m_log, "main"};
    std::unique_ptr<CUserPrefs> m_prefs;
};

// Each item as "caption=id" in hexadecimal, a separator as "-".
std::vector<std::string> Shown(const PopupMenuRequest& menu)
{
    std::vector<std::string> items;
    for (const MenuItemRecord& item : menu.items) {
        // The id of a separator is left out, so expected lists need not know it.
        if (item.flags & MF_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        char id[16];
        snprintf(id, sizeof id, "=%X", item.id);
        items.push_back(std::string(item.text.c_str()) + id);
    }
    return items;
}

TEST_F(UserMenuTest, ThePreferencesOwnTheFourMenusWithTheirSectionsAndIds)
{
    struct Expected {
        int number;
        const char* section;
        int firstId;
    };
    // The blocks are 0x64 = 100 ids apart and run Background, User, Channel, Both.
    for (const Expected& e : {Expected{UserMenu::Background, "Background Menu", 0x5000},
                              Expected{UserMenu::Channel, "Channel Menu", 0x50C8},
                              Expected{UserMenu::User, "User Menu", 0x5064},
                              Expected{UserMenu::Both, "Both Menu", 0x512C}}) {
        ASSERT_NE(Prefs().GetUserMenu(e.number), nullptr) << e.section;
        EXPECT_EQ(Menu(e.number).GetSection(), e.section);
        EXPECT_EQ(Menu(e.number).GetFirstId(), e.firstId) << e.section;
    }
    EXPECT_EQ(Prefs().GetUserMenu(4), nullptr);
    EXPECT_EQ(Prefs().GetUserMenu(-1), nullptr);
}

TEST_F(UserMenuTest, ASectionLoadsWithSeparatorsAndMissingValuesAndSavesBackAsWritten)
{
    WriteMenu("Channel Menu", {{"Op", "/mode %sC% +o %sN%", 1, 7}, {"", "", 0, 0}, {"Whois", "Whois", 0, 0}});
    m_app.WriteProfileInt("Channel Menu", "AddUser", 1);
    // Item 2 lacks everything but its caption.
    for (const char* name : {"2Function", "2Confirm", "2Owner"})
        m_app.WriteProfileString("Channel Menu", name, nullptr);

    UserMenu& menu = Menu(UserMenu::Channel);
    // Fatal on purpose: the lines below index the items, and a bad index would raise a message
    // box.
    ASSERT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.Name(0), "Op");
    EXPECT_EQ(menu.Function(0), "/mode %sC% +o %sN%");
    EXPECT_EQ(menu.Confirm(0), 1);
    EXPECT_EQ(menu.Owner(0), 7);
    EXPECT_EQ(menu.Name(1), "");
    EXPECT_EQ(menu.Name(2), "Whois");
    EXPECT_EQ(menu.Function(2), "");
    EXPECT_EQ(menu.Confirm(2), 0);
    // Starting at -1 shows that GetInclusions fills in all three, also those with no stored value.
    int background = -1, channel = -1, user = -1;
    menu.GetInclusions(background, channel, user);
    EXPECT_EQ(background, 0);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(user, 1);
    EXPECT_EQ(Menu(UserMenu::Both).GetCount(), 0);

    // A shorter menu leaves none of its old items behind.
    menu.Name(1) = "Kick";
    menu.SetInclusions(1, 0, 0);
    menu.RemoveModuleItems(7);
    m_prefs->Save();
    NextRun();
    // The defaults in these reads differ from the expected values, so a key that was never written
    // fails the check. For "2Name" the default is the expected result: the key must be gone.
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "Count", -1), 2u);
    EXPECT_EQ(m_app.GetProfileString("Channel Menu", "0Name", "?"), "Kick");
    EXPECT_EQ(m_app.GetProfileString("Channel Menu", "1Name", "?"), "Whois");
    EXPECT_EQ(m_app.GetProfileString("Channel Menu", "1Function", "?"), "");
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "1Confirm", 9), 0u);
    // In memory such an item carries the "User" module's id; it is stored as 0 again.
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "1Owner", 9), 0u);
    EXPECT_EQ(m_app.GetProfileString("Channel Menu", "2Name", "gone"), "gone");
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "AddBackground", 9), 1u);
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "AddChannel", 9), 0u);
    EXPECT_EQ(m_app.GetProfileInt("Channel Menu", "AddUser", 9), 0u);
    // Every menu is written, empty ones too.
    EXPECT_EQ(m_app.GetProfileInt("Both Menu", "Count", 9), 0u);
}

TEST_F(UserMenuTest, ADamagedCountLoadsNothingOrABoundedNumberOfItems)
{
    // A negative count loads as 0 and 2147483647 is cut to 1000. Items without any keys still
    // exist, with empty captions, so index 999 is valid.
    m_app.WriteProfileInt("User Menu", "Count", -5);
    m_app.WriteProfileInt("Both Menu", "Count", 0x7FFFFFFF);
    EXPECT_EQ(Menu(UserMenu::User).GetCount(), 0);
    EXPECT_EQ(Menu(UserMenu::Both).GetCount(), 1000);
    EXPECT_EQ(Menu(UserMenu::Both).Name(999), "");
}

class PopupTest : public UserMenuTest {
protected:
    // Runs after the base constructor has set the registry key and before any menu is loaded,
    // which the writes depend on.
    PopupTest()
    {
        WriteMenu("Background Menu", {{"Bg", "BgFunc", 0, 0}});
        WriteMenu("User Menu", {{"Query", "/query %sN%", 0, 0}, {"", "", 0, 0}, {"Whois", "Whois", 0, 0}});
        WriteMenu("Channel Menu", {{"Part", "/part", 0, 0}});
        WriteMenu("Both Menu", {{"Info", "NickInfo", 0, 0}});
    }

    // The items of the popup that menu `number` shows with these inclusions.
    std::vector<std::string> Popup(int number, int background, int channel, int user)
    {
        // A recorder for each call, so that the popups counted below are this call's alone.
        HeadlessDialogs dialogs;
        dialogs.ExpectMenuDismissed();
        Menu(number).SetInclusions(background, channel, user);
        Menu(number).Show(40, 50, "alice", "#kestrin");
        if (dialogs.Menus().size() != 1)
            return {"(no popup)"};
        return Shown(dialogs.Menus()[0]);
    }
};

TEST_F(PopupTest, IncludedMenusFollowAfterASeparatorEachWithTheirOwnIds)
{
    using Items = std::vector<std::string>;
    EXPECT_EQ(Popup(UserMenu::Both, 0, 0, 0), (Items{"Info=512C"}));
    EXPECT_EQ(Popup(UserMenu::Channel, 0, 0, 1), (Items{"Part=50C8", "-", "Query=5064", "-", "Whois=5066"}));
    // The included menus follow in the fixed order User, Channel, Background, whatever the order
    // of the flags, and a separator precedes each one. The ids stay those of the menu an item
    // comes from.
    EXPECT_EQ(Popup(UserMenu::Both, 1, 1, 1),
              (Items{"Info=512C", "-", "Query=5064", "-", "Whois=5066", "-", "Part=50C8", "-", "Bg=5000"}));
    // A menu's flag for itself is ignored; its items do not appear twice.
    EXPECT_EQ(Popup(UserMenu::Background, 1, 0, 0), (Items{"Bg=5000"}));
    EXPECT_EQ(Popup(UserMenu::User, 0, 0, 1), (Items{"Query=5064", "-", "Whois=5066"}));
}

TEST_F(PopupTest, ThePopupIsCentredOnThePointForTheRightButtonAndOwnedByTheMainWindow)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectMenuDismissed();
    Menu(UserMenu::Both).Show(40, 50, "alice", "#kestrin");
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    EXPECT_EQ(dialogs.Menus()[0].flags, UINT(TPM_CENTERALIGN | TPM_RIGHTBUTTON));
    EXPECT_EQ(dialogs.Menus()[0].owner, m_main.m_hWnd);
    EXPECT_EQ(dialogs.Menus()[0].point.x, 40);
    EXPECT_EQ(dialogs.Menus()[0].point.y, 50);
    // The popup object outlives its dismissal.
    EXPECT_NE(Menu(UserMenu::Both).GetPopup(), nullptr);
}

TEST_F(PopupTest, TheTargetsStayUntilTheNextMenuIsShown)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectMenuDismissed();
    dialogs.ExpectMenuDismissed();
    Menu(UserMenu::Both).Show(1, 1, "alice", "#kestrin");
    // Show has returned by now. The chosen command is handled only later, from the message queue,
    // so the targets have to survive until then.
    EXPECT_EQ(g_menuTargetNick, "alice");
    EXPECT_EQ(g_menuTargetChannel, "#kestrin");
    Menu(UserMenu::User).Show(1, 1, "bob", "");
    EXPECT_EQ(g_menuTargetNick, "bob");
    // An empty channel replaces the old one, so the next command cannot act on "#kestrin" by
    // mistake.
    EXPECT_EQ(g_menuTargetChannel, "");
}

TEST_F(PopupTest, AnIncludedItemChosenReachesTheMainWindowAndRoutesToItsOwnMenu)
{
    {
        HeadlessDialogs dialogs;
        dialogs.ExpectMenuItem("Whois");
        Menu(UserMenu::Channel).SetInclusions(0, 0, 1);
        Menu(UserMenu::Channel).Show(5, 5, "", "#kestrin");
    }
    // The command was posted, not sent, so the log stays empty until the queue is pumped.
    PumpPending();
    const std::vector<LoggedMessage> commands = m_log.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    const int id = LOWORD(commands[0].wParam);
    // 0x5064 + 2: the separator between "Query" and "Whois" uses up an id, so an id minus the
    // block's first id is always the item's index.
    EXPECT_EQ(id, 0x5066);
    EXPECT_EQ(UserMenuForCommand(&Prefs(), id), &Menu(UserMenu::User));
}

TEST_F(PopupTest, WithoutAMainWindowThePopupHasNoOwner)
{
    // The window itself still exists and is destroyed by the fixture; only the app no longer knows
    // it.
    m_app.m_pMainWnd = nullptr;
    HeadlessDialogs dialogs;
    dialogs.ExpectMenuDismissed();
    Menu(UserMenu::Both).Show(1, 1, "alice", "");
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    EXPECT_EQ(dialogs.Menus()[0].owner, nullptr);
}

TEST_F(UserMenuTest, OnlyTheFirstHundredItemsAreShownSoNoIdLeavesTheBlock)
{
    UserMenu& menu = Menu(UserMenu::Background);
    for (int i = 0; i < 101; ++i) {
        menu.AppendItem();
        // Name returns a reference to the stored caption, so Format writes straight into the menu.
        menu.Name(i).Format("Item %i", i);
    }
    HeadlessDialogs dialogs;
    dialogs.ExpectMenuDismissed();
    menu.Show(1, 1, "", "");
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    const std::vector<std::string> items = Shown(dialogs.Menus()[0]);
    ASSERT_EQ(items.size(), 100u);
    // The last id of the block: 0x5000 + 99 = 0x5063. One more would be 0x5064, the User menu's
    // first.
    EXPECT_EQ(items.back(), "Item 99=5063");
    // The 101st stays in the menu and is saved.
    EXPECT_EQ(menu.GetCount(), 101);
    // Item 100 exists, but its id would be the User menu's, so this menu refuses it.
    EXPECT_FALSE(menu.OnCommand(0x5064));
}

TEST_F(UserMenuTest, TheRoutingByIdFollowsTheBlockBoundaries)
{
    struct Case {
        int id;
        int number;  // -1: no menu
    };
    // The first and last id of each block, with the ids just outside the whole range at either
    // end. Routing looks at the block alone, so these ids find their menu although the menus are
    // empty.
    for (const Case& c : {Case{0x4FFF, -1}, Case{0x5000, UserMenu::Background}, Case{0x5063, UserMenu::Background},
                          Case{0x5064, UserMenu::User}, Case{0x50C7, UserMenu::User},
                          Case{0x50C8, UserMenu::Channel}, Case{0x512B, UserMenu::Channel},
                          Case{0x512C, UserMenu::Both}, Case{0x518F, UserMenu::Both}, Case{0x5190, -1}}) {
        UserMenu* expected = c.number < 0 ? nullptr : &Menu(c.number);
        EXPECT_EQ(UserMenuForCommand(&Prefs(), c.id), expected) << std::hex << c.id;
    }
    EXPECT_EQ(UserMenuForCommand(nullptr, 0x5000), nullptr);
}

TEST_F(UserMenuTest, AConfirmedItemAsksWithTheTargetsItHasAndOnlyYesRunsIt)
{
    WriteMenu("Both Menu", {{"Kick", "/kick %sC% %sN%", 1, 0}, {"Info", "NickInfo", 0, 0}});
    UserMenu& menu = Menu(UserMenu::Both);
    struct Case {
        const char* nick;
        const char* channel;
        const char* text;
    };
    // The command is quoted as stored, with its %sC% and %sN% not filled in. With neither target
    // set, the question leaves out the command text as well.
    const Case cases[] = {
        {"alice", "#kestrin",
         "Are you sure you want to carry out the Kick menu command (/kick %sC% %sN%) on alice, in channel #kestrin?"},
        {"alice", "", "Are you sure you want to carry out the Kick menu command (/kick %sC% %sN%) on alice?"},
        {"", "#kestrin", "Are you sure you want to carry out the Kick menu command (/kick %sC% %sN%) in channel #kestrin?"},
        {"", "", "Are you sure you want to carry out the Kick menu command?"},
    };
    for (const Case& c : cases) {
        // Set by hand, as no popup is shown here: OnCommand takes the targets from the globals.
        g_menuTargetNick = c.nick;
        g_menuTargetChannel = c.channel;
        for (int answer : {IDYES, IDNO}) {
            HeadlessBoxes boxes;
            boxes.ExpectBox(answer);
            // The result says whether the item ran, so No gives the same false as an id without an
            // item.
            EXPECT_EQ(menu.OnCommand(0x512C), answer == IDYES) << c.text;
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.text);
            EXPECT_EQ(boxes.Shown()[0].caption, "Menu confirmation");
            EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
        }
    }
    // No box for an item that does not ask, nor for ids without an item.
    HeadlessBoxes boxes;
    // The menu holds two items, at 0x512C and 0x512D. 0x512E is past its end and 0x512B is the
    // last id of the Channel block.
    EXPECT_TRUE(menu.OnCommand(0x512D));
    EXPECT_FALSE(menu.OnCommand(0x512E));
    EXPECT_FALSE(menu.OnCommand(0x512B));
    EXPECT_TRUE(boxes.Shown().empty());
}

// The menus page's list box, beside the menu it edits.
class EditingTest : public UserMenuTest {
protected:
    EditingTest()
    {
        // Covers the three kinds of item: one owned by a module, a separator, and one of the
        // user's own. Line i of the list stands for item i of the menu, and the tests below check
        // that both stay in step.
        WriteMenu("User Menu", {{"A", "FuncA", 1, 5}, {"", "", 0, 0}, {"C", "/c", 0, 0}});
        EXPECT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, RECT{0, 0, 200, 150}, &m_main, 100));
        Menu(UserMenu::User).FillListBox(m_list);
    }
    // Runs before the base destructor, so the list goes before its parent window.
    ~EditingTest() override { m_list.DestroyWindow(); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CString text;
            m_list.GetText(i, text);
            lines.push_back(text.c_str());
        }
        return lines;
    }
    // Each item as "name|function|confirm|owner", the "User" module's id as "User".
    std::vector<std::string> Items()
    {
        // The "User" module's id is not a fixed number, so it is written as a word to keep the
        // expected strings stable.
        UserMenu& menu = Menu(UserMenu::User);
        std::vector<std::string> items;
        for (int i = 0; i < menu.GetCount(); ++i)
            items.push_back(std::string(menu.Name(i).c_str()) + "|" + menu.Function(i).c_str() + "|" +
                            std::to_string(menu.Confirm(i)) + "|" +
                            (menu.Owner(i) == UserId() ? "User" : std::to_string(menu.Owner(i))));
        return items;
    }

    CListBox m_list;
};

using Strings = std::vector<std::string>;

TEST_F(EditingTest, TheListShowsCaptionsAndDashesForSeparators)
{
    EXPECT_EQ(Lines(), (Strings{"A", Dashes, "C"}));
    // Filling must empty the list first, or this line would stay below the captions.
    m_list.AddString("stale");
    Menu(UserMenu::User).FillListBox(m_list);
    EXPECT_EQ(Lines(), (Strings{"A", Dashes, "C"}));
}

TEST_F(EditingTest, InsertingGoesAtTheSelectionOrAtTheEnd)
{
    UserMenu& menu = Menu(UserMenu::User);
    // The new item takes the selected position 1 and pushes the separator down to 2. It belongs to
    // the "User" module, does not ask, and becomes the selection.
    m_list.SetCurSel(1);
    menu.InsertItem(m_list);
    EXPECT_EQ(Lines(), (Strings{"A", "(Enter name here)", Dashes, "C"}));
    EXPECT_EQ(Items(), (Strings{"A|FuncA|1|5", "(Enter name here)|(Enter func. here)|0|User", "||0|User", "C|/c|0|User"}));
    EXPECT_EQ(m_list.GetCurSel(), 1);

    // Without a selection the item goes to the end: there are four by now, so it lands on and
    // selects index 4.
    m_list.SetCurSel(-1);
    menu.InsertItem(m_list);
    EXPECT_EQ(Lines().back(), "(Enter name here)");
    EXPECT_EQ(Items().back(), "(Enter name here)|(Enter func. here)|0|User");
    EXPECT_EQ(m_list.GetCurSel(), 4);
}

TEST_F(EditingTest, MovingTakesAllFourFieldsAndStopsAtTheEnds)
{
    UserMenu& menu = Menu(UserMenu::User);
    // Item 0 swaps with the separator after it, and the selection follows to 1, so repeated moves
    // carry the same item along.
    m_list.SetCurSel(0);
    menu.MoveItem(m_list, +1);
    EXPECT_EQ(Items(), (Strings{"||0|User", "A|FuncA|1|5", "C|/c|0|User"}));
    EXPECT_EQ(Lines(), (Strings{Dashes, "A", "C"}));
    EXPECT_EQ(m_list.GetCurSel(), 1);
    menu.MoveItem(m_list, +1);
    menu.MoveItem(m_list, +1);  // already last
    EXPECT_EQ(Items(), (Strings{"||0|User", "C|/c|0|User", "A|FuncA|1|5"}));
    EXPECT_EQ(Lines(), (Strings{Dashes, "C", "A"}));
    EXPECT_EQ(m_list.GetCurSel(), 2);

    m_list.SetCurSel(0);
    menu.MoveItem(m_list, -1);  // already first
    m_list.SetCurSel(-1);
    menu.MoveItem(m_list, +1);  // nothing selected
    EXPECT_EQ(Items(), (Strings{"||0|User", "C|/c|0|User", "A|FuncA|1|5"}));
    EXPECT_EQ(Lines(), (Strings{Dashes, "C", "A"}));
}

TEST_F(EditingTest, RemovingAndRefreshingActOnTheSelectedLine)
{
    UserMenu& menu = Menu(UserMenu::User);
    // -1 is no selection, which must remove nothing rather than fall back to some item.
    m_list.SetCurSel(-1);
    menu.RemoveItem(m_list);
    EXPECT_EQ(menu.GetCount(), 3);

    m_list.SetCurSel(0);
    menu.RemoveItem(m_list);
    EXPECT_EQ(Items(), (Strings{"||0|User", "C|/c|0|User"}));
    EXPECT_EQ(Lines(), (Strings{Dashes, "C"}));

    // Changing a caption does not touch the list; RefreshItem rewrites the selected line, so the
    // selection has to be set first. An emptied caption turns the line into dashes.
    m_list.SetCurSel(0);
    menu.Name(0) = "Now named";
    menu.RefreshItem(m_list);
    m_list.SetCurSel(1);
    menu.Name(1) = "";
    menu.RefreshItem(m_list);
    EXPECT_EQ(Lines(), (Strings{"Now named", Dashes}));
    // Rewriting a line must not lose the selection, which the other edits rely on.
    EXPECT_EQ(m_list.GetCurSel(), 1);
}

TEST_F(UserMenuTest, AModulesItemsAreRemovedAndTheUsersStay)
{
    // Module 5 owns the first, third and last items, so removal is tried at both ends and in the
    // middle, with the indexes shifting as items go.
    WriteMenu("Both Menu", {{"M1", "", 0, 5}, {"U1", "", 0, 0}, {"M2", "", 0, 5}, {"O1", "", 0, 7}, {"M3", "", 0, 5}});
    UserMenu& menu = Menu(UserMenu::Both);
    menu.RemoveModuleItems(5);
    ASSERT_EQ(menu.GetCount(), 2);
    EXPECT_EQ(menu.Name(0), "U1");
    EXPECT_EQ(menu.Name(1), "O1");

    menu.AppendItem();
    ASSERT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.Name(2), "");
    EXPECT_EQ(menu.Function(2), "");
    EXPECT_EQ(menu.Confirm(2), 0);
    EXPECT_EQ(menu.Owner(2), UserId());
    // Items still owned by the "User" module go with it.
    menu.RemoveModuleItems(UserId());
    // "U1" was stored with owner 0, which loads as the "User" module's id, so it goes together
    // with the appended item. Only "O1", owned by module 7, is left.
    ASSERT_EQ(menu.GetCount(), 1);
    EXPECT_EQ(menu.Name(0), "O1");
}

TEST_F(UserMenuTest, ABadIndexIsReportedAndWritesNowhere)
{
    UserMenu& menu = Menu(UserMenu::Both);
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    // Name has to return a reference even for a bad index, so the text goes somewhere outside the
    // menu: the assignment is harmless and no item appears.
    menu.Name(3) = "lost";
    EXPECT_EQ(menu.GetCount(), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The report names the source file, which tells this box from one meant for the user.
    EXPECT_NE(std::string(boxes.Shown()[0].text.c_str()).find("UserMenu.cpp"), std::string::npos);
}

}  // namespace
