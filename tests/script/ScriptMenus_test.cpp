/*
 * Drives the menu page through its dialog controls and compares two views of the same data: what
 * the controls show and what the UserMenu objects hold. The fixture writes four menus to the
 * application profile, then a test opens the page and works it through a DialogDriver. Edits have
 * no apply step here, so a test can read the menu straight after a click or a text change. A test
 * that needs an unusual owner sets it in the menu before opening the page. Googletest builds a new
 * fixture for each test, so edits don't carry over.
 */
#include "script/ScriptMenus.h"

#include "script/UserMenu.h"
#include "support/ScriptPageHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list text of a separator. The stored item has an empty name instead, so the list and the
// menu have to be checked against different strings.
const char* const Dashes = "------------------------------";

// Each list id is followed by its Add, Del, Up and Down buttons at +1 to +4, and the lists are 5
// apart. The Both buttons have no names of their own: its Add is kBothList + 1, which is 1054.
enum : int {
    kBackgroundList = 1033, kBackgroundAdd, kBackgroundDel, kBackgroundUp, kBackgroundDown,
    kKind = 1038, kSeparator, kAction, kCaption, kConfirm,
    kChannelList = 1043, kChannelAdd, kChannelDel, kChannelUp, kChannelDown,
    kUserList = 1048, kBothList = 1053,
    kFunction = 1058, kChannelBackground, kUserBackground, kFunctionLabel, kBothUser, kBothChannel, kCaptionLabel,
    kOwner = 1141, kOwnerLabel,
};

// An empty name makes the entry a separator; such an entry may still carry a function.
struct Item {
    const char* name;
    const char* function;
    int confirm;
};

// The profile has to be filled in before the page opens, so the constructor does it and each test
// calls Open itself.
class ScriptMenusTest : public ::testing::Test {
protected:
    ScriptMenusTest()
    {
        WriteMenu("Background Menu", {{"Away", "/away brb", 0}, {"", "", 0}, {"Back", "/away", 0}});
        WriteMenu("Channel Menu", {{"Op", "/mode %sC% +o %sN%", 1}, {"Kick", "Kicker", 0}});
        WriteMenu("User Menu", {{"Whois", "/whois %sN%", 0}});
        WriteMenu("Both Menu", {});
        // Both pulls in the background menu behind the page's back; the page never offers that.
        m_host.App().WriteProfileInt("Both Menu", "AddBackground", 1);
        m_host.App().WriteProfileInt("Both Menu", "AddUser", 1);
        // AddBackground for the User menu and AddChannel for Both are left unwritten. Their boxes
        // are therefore expected to start unchecked, which shows the default of a missing key.
        m_host.App().WriteProfileInt("Channel Menu", "AddBackground", 1);
        m_tools = m_host.AddModule("Tools");
    }

    // Stores Count and then three keys per item, prefixed with its zero-based index: the second
    // channel item becomes "1Name" = "Kick", "1Function" = "Kicker" and "1Confirm" = 0. An empty
    // list writes just a Count of 0. No owner is written.
    void WriteMenu(const char* section, const std::vector<Item>& items)
    {
        CWinApp& app = m_host.App();
        app.WriteProfileInt(section, "Count", int(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string n = std::to_string(i);
            app.WriteProfileString(section, (n + "Name").c_str(), items[i].name);
            app.WriteProfileString(section, (n + "Function").c_str(), items[i].function);
            app.WriteProfileInt(section, (n + "Confirm").c_str(), items[i].confirm);
        }
    }

    // Returns the live menu held by the preferences, so a test can both inspect what the page
    // stored and plant values through it.
    UserMenu& Menu(int number) { return *m_host.Prefs().GetUserMenu(number); }
    unsigned UserId() { return m_host.Modules().FindByName("User")->GetId(); }
    DialogDriver Open()
    {
        m_host.Open<CScriptMenus>();
        return m_host.Driver();
    }

    ScriptPageHost m_host;
    ScriptModule* m_tools = nullptr;
};

using Lines = std::vector<CString>;

TEST_F(ScriptMenusTest, OpeningShowsTheFourMenusTheirInclusionsAndNoCurrentItem)
{
    DialogDriver page = Open();
    EXPECT_EQ(page.Items(kBackgroundList), (Lines{"Away", Dashes, "Back"}));
    EXPECT_EQ(page.Items(kChannelList), (Lines{"Op", "Kick"}));
    EXPECT_EQ(page.Items(kUserList), (Lines{"Whois"}));
    EXPECT_EQ(page.Items(kBothList), Lines{});
    EXPECT_EQ(page.Checked(kChannelBackground), 1);
    EXPECT_EQ(page.Checked(kUserBackground), 0);
    EXPECT_EQ(page.Checked(kBothUser), 1);
    EXPECT_EQ(page.Checked(kBothChannel), 0);
    // The order matters to later tests: they use owner index 0 for User and 1 for Tools.
    EXPECT_EQ(page.Items(kOwner), (Lines{"User", "Tools"}));
    // With no item current there is nothing these controls could edit, so they have to be
    // disabled.
    for (int id : {kKind, kSeparator, kAction, kOwner, kOwnerLabel, kCaption, kFunction, kConfirm})
        EXPECT_FALSE(page.Enabled(id)) << id;
}

TEST_F(ScriptMenusTest, SelectingInOneListClearsTheOthersAndShowsThatItem)
{
    // The menu stores the module's id, while the page's owner list works with positions. Id and
    // position must be translated both ways.
    Menu(UserMenu::Channel).Owner(0) = int(m_tools->GetId());
    DialogDriver page = Open();
    page.Select(kBackgroundList, 0);
    EXPECT_EQ(page.Text(kCaption), "Away");
    EXPECT_EQ(page.Text(kKind), "Background menu item");

    page.Select(kChannelList, 0);
    // At most one of the lists may have a selection, because the fields below edit a single
    // current item.
    EXPECT_EQ(page.Selection(kBackgroundList), -1);
    EXPECT_EQ(page.Text(kKind), "Channel menu item");
    EXPECT_EQ(page.Text(kCaption), "Op");
    EXPECT_EQ(page.Text(kFunction), "/mode %sC% +o %sN%");
    EXPECT_EQ(page.Checked(kConfirm), 1);
    EXPECT_EQ(page.Checked(kAction), 1);
    EXPECT_EQ(page.Selection(kOwner), 1) << "owned by Tools";
    for (int id : {kKind, kSeparator, kAction, kOwner, kOwnerLabel, kCaption, kFunction, kConfirm, kCaptionLabel})
        EXPECT_TRUE(page.Enabled(id)) << id;

    // A separator: only the kind, the two radios and the owner can be used.
    page.Select(kBackgroundList, 1);
    EXPECT_EQ(page.Selection(kChannelList), -1);
    EXPECT_EQ(page.Checked(kSeparator), 1);
    for (int id : {kCaption, kFunction, kConfirm, kCaptionLabel, kFunctionLabel})
        EXPECT_FALSE(page.Enabled(id)) << id;
    EXPECT_TRUE(page.Enabled(kOwner));
}

TEST_F(ScriptMenusTest, AnItemWhoseOwnerIsGoneBelongsToTheUserModuleOnceShown)
{
    Menu(UserMenu::Channel).Owner(1) = 0x7654321;  // no such module
    DialogDriver page = Open();
    page.Select(kChannelList, 1);
    EXPECT_EQ(page.Selection(kOwner), 0);
    // Showing the item is enough to repair it: the unknown id is replaced in the menu itself,
    // without any edit by the user.
    EXPECT_EQ(unsigned(Menu(UserMenu::Channel).Owner(1)), UserId());
}

TEST_F(ScriptMenusTest, FieldEditsGoStraightIntoTheItem)
{
    DialogDriver page = Open();
    page.Select(kChannelList, 1);
    page.SetText(kCaption, "Kick out");
    EXPECT_EQ(Menu(UserMenu::Channel).Name(1), "Kick out");
    // The list line is renewed on each caption change and must stay selected, or the next field
    // edit would have no item to go to.
    EXPECT_EQ(page.Items(kChannelList), (Lines{"Op", "Kick out"}));
    EXPECT_EQ(page.Selection(kChannelList), 1);

    // An emptied caption is not a separator: the item keeps its last caption.
    page.SetText(kCaption, "");
    EXPECT_EQ(Menu(UserMenu::Channel).Name(1), "Kick out");
    EXPECT_EQ(page.Items(kChannelList), (Lines{"Op", "Kick out"}));

    page.SetText(kFunction, "/kick %sC% %sN%");
    EXPECT_EQ(Menu(UserMenu::Channel).Function(1), "/kick %sC% %sN%");
    // A click toggles the box. Kick starts with confirm 0, so one click gives 1.
    page.Click(kConfirm);
    EXPECT_EQ(Menu(UserMenu::Channel).Confirm(1), 1);
    page.Select(kOwner, 1);
    EXPECT_EQ(unsigned(Menu(UserMenu::Channel).Owner(1)), m_tools->GetId());
    // Nothing leaked into the other item of the list.
    EXPECT_EQ(Menu(UserMenu::Channel).Name(0), "Op");
    EXPECT_EQ(Menu(UserMenu::Channel).Function(0), "/mode %sC% +o %sN%");
}

TEST_F(ScriptMenusTest, TheRadiosTurnAnItemIntoASeparatorAndBackButAnActionKeepsItsCaption)
{
    DialogDriver page = Open();
    page.Select(kChannelList, 0);
    // Clicking the radio that is already set must change nothing; treating it as a conversion
    // would replace "Op" with the placeholder name.
    page.Click(kAction);  // already an action
    EXPECT_EQ(Menu(UserMenu::Channel).Name(0), "Op");
    EXPECT_EQ(page.Text(kCaption), "Op");

    page.Click(kSeparator);
    EXPECT_EQ(Menu(UserMenu::Channel).Name(0), "");
    // Turning an item into a separator empties its name alone. The function text survives for a
    // later switch back.
    EXPECT_EQ(Menu(UserMenu::Channel).Function(0), "/mode %sC% +o %sN%");
    EXPECT_EQ(page.Items(kChannelList), (Lines{Dashes, "Kick"}));
    EXPECT_EQ(page.Selection(kChannelList), 0);
    EXPECT_FALSE(page.Enabled(kCaption));

    page.Click(kAction);
    // The old caption "Op" was lost when the name was emptied, so the item gets a placeholder and
    // the focus moves to the caption for typing.
    EXPECT_EQ(Menu(UserMenu::Channel).Name(0), "(Enter name here)");
    EXPECT_EQ(page.Items(kChannelList), (Lines{"(Enter name here)", "Kick"}));
    EXPECT_TRUE(page.Enabled(kCaption));
    EXPECT_EQ(page.Focus(), page.Item(kCaption));
}

TEST_F(ScriptMenusTest, AddDeleteAndMoveKeepTheListAndTheMenuInStep)
{
    DialogDriver page = Open();
    page.Select(kBackgroundList, 1);
    // Add inserts at the selected position and not after it: the new item takes index 1 and the
    // separator moves from 1 to 2.
    page.Click(kBackgroundAdd);
    EXPECT_EQ(page.Items(kBackgroundList), (Lines{"Away", "(Enter name here)", Dashes, "Back"}));
    EXPECT_EQ(page.Selection(kBackgroundList), 1);
    EXPECT_EQ(page.Text(kCaption), "(Enter name here)");
    EXPECT_EQ(page.Text(kFunction), "(Enter func. here)");
    EXPECT_EQ(page.Focus(), page.Item(kCaption));
    // The next line indexes item 1 of the menu, so a wrong count stops the test here.
    ASSERT_EQ(Menu(UserMenu::Background).GetCount(), 4);
    EXPECT_EQ(unsigned(Menu(UserMenu::Background).Owner(1)), UserId());

    page.Click(kBackgroundDown);
    EXPECT_EQ(page.Items(kBackgroundList), (Lines{"Away", Dashes, "(Enter name here)", "Back"}));
    // The selection travels with the moved item, so a following Del removes that same item and not
    // its neighbour.
    EXPECT_EQ(page.Selection(kBackgroundList), 2);
    EXPECT_EQ(page.Text(kCaption), "(Enter name here)");
    EXPECT_EQ(Menu(UserMenu::Background).Name(2), "(Enter name here)");

    page.Click(kBackgroundDel);
    EXPECT_EQ(page.Items(kBackgroundList), (Lines{"Away", Dashes, "Back"}));
    EXPECT_EQ(Menu(UserMenu::Background).GetCount(), 3);
    EXPECT_FALSE(page.Enabled(kAction)) << "nothing is current after a delete";

    // The ends do not move.
    page.Select(kChannelList, 0);
    page.Click(kChannelUp);
    page.Select(kChannelList, 1);
    page.Click(kChannelDown);
    EXPECT_EQ(page.Items(kChannelList), (Lines{"Op", "Kick"}));
    EXPECT_EQ(Menu(UserMenu::Channel).Name(0), "Op");
    EXPECT_EQ(page.Selection(kChannelList), 1);
    EXPECT_EQ(page.Text(kCaption), "Kick");

    // Added with nothing selected: at the end of that list.
    page.Click(kBothList + 1);
    EXPECT_EQ(Menu(UserMenu::Both).GetCount(), 1);
    EXPECT_EQ(page.Selection(kBothList), 0);
    EXPECT_EQ(page.Text(kKind), "User+Channel menu item");
}

// Both starts with background 1, channel 0 and user 1. One click on a box rewrites the flags of
// all three menus, and since the page has no box for background in Both, that flag drops to 0
// while Channel keeps its background at 1.
TEST_F(ScriptMenusTest, AnyInclusionBoxSetsTheThreeMenusFlagsFromTheBoxes)
{
    DialogDriver page = Open();
    page.Click(kBothChannel);
    struct Flags {
        int number, background, channel, user;
    };
    for (const Flags& f : {Flags{UserMenu::Both, 0, 1, 1}, Flags{UserMenu::User, 0, 0, 0},
                           Flags{UserMenu::Channel, 1, 0, 0}}) {
        // Starting at -1, a value no flag can match, exposes an output that GetInclusions leaves
        // unwritten.
        int background = -1, channel = -1, user = -1;
        Menu(f.number).GetInclusions(background, channel, user);
        EXPECT_EQ(background, f.background) << f.number;
        EXPECT_EQ(channel, f.channel) << f.number;
        EXPECT_EQ(user, f.user) << f.number;
    }
    // Both boxes toggle from their opening state: User goes from 0 to 1, Channel from 1 to 0.
    page.Click(kUserBackground);
    page.Click(kChannelBackground);
    int background = -1, channel = -1, user = -1;
    Menu(UserMenu::User).GetInclusions(background, channel, user);
    EXPECT_EQ(background, 1);
    Menu(UserMenu::Channel).GetInclusions(background, channel, user);
    EXPECT_EQ(background, 0);
}

}  // namespace
