// Menus: building and changing popup menus by position and by command, checked handles,
// tracking at a point (answered by a test, and worked for real with keys and the mouse), the
// command posted to the owner afterwards, and the system menu of a window.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "ui/ControlLook.h"
#include "ui/TextMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT { kOpen = 6001, kSave = 6002, kBold = 6003, kItalic = 6004, kOff = 6005 };

// The owner: counts commands and lets a test change the menu when it opens.
class Owner : public CWnd {
public:
    // Filled by WindowProc in order of arrival, so the tests can compare whole vectors and notice
    // an extra, missing or misplaced message.
    std::vector<UINT> commands;
    std::vector<UINT> systemCommands;
    std::vector<HMENU> opened;
    std::function<void(HMENU)> onOpen;

    BOOL Make() { return CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_CAPTION, RECT{100, 100, 500, 400}, nullptr, 0); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A zero lParam marks a command from a menu or accelerator. A control's notification
        // carries its window handle there and goes on to the base class.
        if (message == WM_COMMAND && lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        // The command stops here: SC_CLOSE is recorded but does not close the owner, so a test can
        // go on using the window afterwards.
        if (message == WM_SYSCOMMAND) {
            systemCommands.push_back(UINT(wParam));
            return 0;
        }
        if (message == WM_INITMENUPOPUP) {
            // The handle is noted before onOpen runs, so opened lists each menu that opens,
            // submenus too, whatever the callback does.
            opened.push_back(reinterpret_cast<HMENU>(wParam));
            if (onOpen)
                onOpen(reinterpret_cast<HMENU>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Open, Save, a separator, a submenu "Style" (Bold checked, Italic), and a disabled item.
struct TestMenu {
    CMenu menu;
    // A plain handle, because the outer menu owns the submenu once it is appended. A CMenu holding
    // it as well would destroy it a second time.
    HMENU style = nullptr;
    TestMenu()
    {
        // The tests rely on these positions: 0 Open, 1 Save, 2 the separator, 3 Style, 4
        // Unavailable. Bold and Italic are 0 and 1 within Style.
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kOpen, "&Open\tCtrl+O");
        menu.AppendMenu(MF_STRING, kSave, "&Save");
        menu.AppendMenu(MF_SEPARATOR);
        style = CreatePopupMenu();
        AppendMenu(style, MF_STRING | MF_CHECKED, kBold, "&Bold");
        AppendMenu(style, MF_STRING, kItalic, "&Italic");
        menu.AppendMenu(MF_POPUP, UINT_PTR(style), "S&tyle");
        menu.AppendMenu(MF_STRING | MF_GRAYED, kOff, "&Unavailable");
    }
};

TEST(MenuTest, ItemsAreFoundByPositionAndByCommandAlsoInSubmenus)
{
    TestMenu m;
    // Only the first level counts: Bold and Italic are not among the five, although a search by
    // command finds them.
    EXPECT_EQ(m.menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(m.menu.GetMenuItemID(0), kOpen);
    EXPECT_EQ(m.menu.GetMenuItemID(2), 0u) << "a separator";
    EXPECT_EQ(m.menu.GetMenuItemID(3), UINT(-1)) << "a submenu";
    EXPECT_EQ(m.menu.GetSubMenu(3)->m_hMenu, m.style);
    // A position past the end gives the same -1 as a submenu, so that value alone does not tell
    // the two apart.
    EXPECT_EQ(m.menu.GetMenuItemID(9), UINT(-1));
    CString text;
    m.menu.GetMenuString(kItalic, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Italic");
    m.menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Open\tCtrl+O");
    EXPECT_EQ(m.menu.GetMenuState(kBold, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(m.menu.GetMenuState(kOff, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(m.menu.GetMenuState(3, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
    EXPECT_EQ(m.menu.GetMenuState(4242, MF_BYCOMMAND), UINT(-1));

    // Checking and enabling give the state before.
    EXPECT_EQ(m.menu.CheckMenuItem(kBold, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(m.menu.CheckMenuItem(kBold, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(m.menu.EnableMenuItem(kOff, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(m.menu.EnableMenuItem(4242, MF_BYCOMMAND | MF_ENABLED), UINT(-1));

    // Inserting by command puts the new item in front of the named one: Save moves from position 1
    // to 2 and New takes position 1. ModifyMenu then replaces id and text in place, and removing
    // 6011 brings the count from 6 back to 5.
    EXPECT_TRUE(m.menu.InsertMenu(kSave, MF_BYCOMMAND | MF_STRING, 6010, "&New"));
    EXPECT_EQ(m.menu.GetMenuItemID(1), 6010u);
    EXPECT_TRUE(m.menu.ModifyMenu(6010, MF_BYCOMMAND | MF_STRING, 6011, "&Fresh"));
    EXPECT_EQ(m.menu.GetMenuItemID(1), 6011u);
    EXPECT_TRUE(m.menu.RemoveMenu(6011, MF_BYCOMMAND));
    EXPECT_EQ(m.menu.GetMenuItemCount(), 5u);
}

TEST(MenuTest, RemoveKeepsASubmenuDeleteAndDestroyEndIt)
{
    TestMenu m;
    EXPECT_TRUE(m.menu.RemoveMenu(3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m.style)) << "removed, the submenu is the caller's again";
    // After the removal position 3 holds Unavailable, so inserting at 3 puts Style back in front
    // of it. The menu owns the submenu again, which is why DeleteMenu then destroys it.
    EXPECT_TRUE(m.menu.InsertMenu(3, MF_BYPOSITION | MF_POPUP, UINT_PTR(m.style), "S&tyle"));
    EXPECT_TRUE(m.menu.DeleteMenu(3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m.style));

    HMENU outer = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    AppendMenu(outer, MF_POPUP, UINT_PTR(inner), "Inner");
    EXPECT_TRUE(DestroyMenu(outer));
    EXPECT_FALSE(IsMenu(inner));
    // A handle that has gone does nothing.
    EXPECT_FALSE(AppendMenu(outer, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(outer), -1);
    EXPECT_FALSE(DestroyMenu(outer));
    EXPECT_EQ(CMenu::FromHandle(outer), nullptr);
    {
        CMenu owned;
        owned.CreatePopupMenu();
        // The handle is copied out so that it can still be tested once the CMenu has left its
        // scope.
        outer = owned.m_hMenu;
    }
    EXPECT_FALSE(IsMenu(outer)) << "a CMenu destroys the menu it holds";
}

TEST(MenuTest, TheChosenCommandIsPostedToTheOwnerOnceTheMenuHasClosed)
{
    Owner owner;
    ASSERT_TRUE(owner.Make());
    TestMenu m;
    HeadlessDialogs dialogs;
    // The answer has to be queued before tracking, which returns only when the menu is done. The
    // item is named without its ampersand and is found inside the Style submenu.
    dialogs.ExpectMenuItem("Italic");
    EXPECT_TRUE(m.menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 150, 150, &owner));
    EXPECT_TRUE(owner.commands.empty()) << "the command comes afterwards, through the queue";
    PumpPending();
    EXPECT_EQ(owner.commands, (std::vector<UINT>{kItalic}));

    // The record shows the items as the owner left them when the menu opened.
    const PopupMenuRequest& shown = dialogs.Menus().at(0);
    ASSERT_EQ(shown.items.size(), 5u);
    EXPECT_EQ(shown.items[0].text, "&Open\tCtrl+O");
    EXPECT_TRUE(shown.items[2].flags & MF_SEPARATOR);
    ASSERT_EQ(shown.items[3].submenu.size(), 2u);
    EXPECT_TRUE(shown.items[3].submenu[0].flags & MF_CHECKED);
    EXPECT_TRUE(shown.items[4].flags & MF_GRAYED);
    EXPECT_EQ(shown.point.x, 150);
    // Choosing Italic opens the outer menu first and then Style, and the owner is told of both.
    EXPECT_EQ(owner.opened, (std::vector<HMENU>{m.menu.m_hMenu, m.style}));
}

TEST(MenuTest, ReturnCmdGivesTheCommandAndPostsNothing)
{
    Owner owner;
    ASSERT_TRUE(owner.Make());
    TestMenu m;
    HeadlessDialogs dialogs;
    // The answers are used up in order: the first call gets Save, the second is dismissed.
    dialogs.ExpectMenu(kSave);
    dialogs.ExpectMenuDismissed();
    EXPECT_EQ(TrackPopupMenu(m.menu, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr), BOOL(kSave));
    // This call lacks TPM_RETURNCMD and so could have posted a command. The empty list below
    // therefore shows both that a dismissed menu posts nothing and that the returned Save was not
    // posted as well.
    EXPECT_EQ(TrackPopupMenu(m.menu, 0, 10, 10, 0, owner.m_hWnd, nullptr), FALSE);
    PumpPending();
    EXPECT_TRUE(owner.commands.empty());
}

TEST(MenuTest, AnItemTheOwnerDisablesOnOpeningCannotBeChosen)
{
    Owner owner;
    ASSERT_TRUE(owner.Make());
    TestMenu m;
    // The callback runs before the queued answer is applied, so Save is already greyed when it is
    // asked for and the result is 0.
    owner.onOpen = [&](HMENU menu) {
        if (menu == m.menu.m_hMenu)
            EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_GRAYED);
    };
    HeadlessDialogs dialogs;
    dialogs.ExpectMenu(kSave);
    EXPECT_EQ(TrackPopupMenu(m.menu, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr), 0);
    EXPECT_TRUE(dialogs.Menus().at(0).items[1].flags & MF_GRAYED);
}

TEST(MenuTest, TheSystemMenuFollowsTheWindowsState)
{
    Owner owner;
    ASSERT_TRUE(owner.Make());
    HMENU menu = GetSystemMenu(owner.m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(owner.m_hWnd, FALSE), menu) << "one per window";
    CString text;
    CMenu::FromHandle(menu)->GetMenuString(SC_CLOSE, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Close\tAlt+F4");
    HeadlessDialogs dialogs;
    dialogs.ExpectMenu(SC_CLOSE);
    TrackSystemMenu(owner.m_hWnd, POINT{120, 120});
    // The pump delivers what is still in the queue before the owner's record is read.
    PumpPending();
    EXPECT_EQ(owner.systemCommands, (std::vector<UINT>{SC_CLOSE}));
    // Without a maximise box, Maximize is greyed; a window that is neither minimised nor
    // maximised cannot be restored.
    const MenuItemRecord* maximize = nullptr;
    const MenuItemRecord* restore = nullptr;
    for (const MenuItemRecord& item : dialogs.Menus().at(0).items) {
        if (item.id == SC_MAXIMIZE)
            maximize = &item;
        if (item.id == SC_RESTORE)
            restore = &item;
    }
    // Both items must have been found before their flags are read through the pointers.
    ASSERT_TRUE(maximize && restore);
    EXPECT_TRUE(maximize->flags & MF_GRAYED);
    EXPECT_TRUE(restore->flags & MF_GRAYED);
    EXPECT_EQ(owner.opened, (std::vector<HMENU>{menu}));

    EXPECT_EQ(GetSystemMenu(owner.m_hWnd, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu)) << "reverting throws the copy away";
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    EXPECT_EQ(GetSystemMenu(plain.m_hWnd, FALSE), nullptr) << "no WS_SYSMENU, no system menu";
}

// Working a menu for real, with the display's keys and mouse.
class TrackedMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on menus run their own input loop instead of taking queued answers. TearDown
        // switches this off again, because the setting outlives the fixture.
        SetModalInteractive(true);
        ASSERT_TRUE(m_owner.Make());
        m_owner.SetFocus();
        m_display = HeadlessDisplay::Active();
        ASSERT_NE(m_display, nullptr);
        // Messages left from creating and focusing the owner are handled now, so they do not mix
        // with the input a test queues.
        PumpPending();
    }
    void TearDown() override { SetModalInteractive(false); }

    // A reaper: a menu still open after 5 s loses the mouse, which ends it with nothing chosen.
    static void Reap(HWND, UINT, UINT_PTR, DWORD)
    {
        // Recorded as a failure because losing the mouse gives 0, which is just what the tests of
        // a dismissed menu expect.
        ADD_FAILURE() << "reaper: the menu was still open after 5 s";
        ReleaseCapture();
    }
    // Input has to be queued before this is called: the menu's loop reads it while TrackPopupMenu
    // blocks. TPM_RETURNCMD makes the result the chosen id, or 0 for none. The timer fires inside
    // that same loop and is stopped afterwards so that it cannot disturb a later menu.
    UINT Track(UINT flags = 0)
    {
        m_owner.SetTimer(99, 5000, &Reap);
        const UINT chosen = UINT(TrackPopupMenu(m_menu.menu, flags | TPM_RETURNCMD, kX, kY, 0, m_owner.m_hWnd, nullptr));
        m_owner.KillTimer(99);
        return chosen;
    }
    // The middle of an item of the first level, which opens at (kX, kY).
    POINT ItemPoint(int index) const
    {
        // These sizes must agree with how the menu is laid out, or clicks land on the wrong item.
        // With a text height of 13, a row is max(20, 19) = 20 high; item 1 starts at 150 + 2 + 20
        // = 172 and its middle is (230, 182).
        const int item = std::max(20, TextMeasure::For(Look::GuiFont()).height + 6);
        int y = kY + 2;
        // Item 2 is the separator, only 7 high: with rows of 20, item 3 starts at 152 + 20 + 20 +
        // 7 = 199.
        for (int i = 0; i < index; ++i)
            y += i == 2 ? 7 : item;
        return POINT{kX + 30, y + (index == 2 ? 3 : item / 2)};
    }

    static constexpr int kX = 200, kY = 150;
    Owner m_owner;
    TestMenu m_menu;
    HeadlessDisplay* m_display = nullptr;
};

TEST_F(TrackedMenuTest, ArrowsSkipSeparatorsAndEnterChooses)
{
    for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN})
        m_display->Key(key);
    // Down to Open, Save, (over the separator) Style, back up to Save.
    EXPECT_EQ(Track(), kSave);
}

TEST_F(TrackedMenuTest, RightOpensASubmenuAndEscapeLeavesLevelByLevel)
{
    // With nothing selected, Up goes to the last item, the greyed Unavailable, and the second Up
    // to Style. Right opens it with Bold selected, so one Down reaches Italic.
    for (UINT key : {VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN})
        m_display->Key(key);
    EXPECT_EQ(Track(), kItalic);
    EXPECT_EQ(m_owner.opened.back(), m_menu.style);

    // The first Escape closes Style only and the second closes the outer menu.
    for (UINT key : {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE})
        m_display->Key(key);
    EXPECT_EQ(Track(), 0u);
}

TEST_F(TrackedMenuTest, AnUnderlinedLetterChoosesAndADisabledItemCannotBeChosen)
{
    // The letter after the ampersand counts, not the first one: Style also begins with S, but its
    // letter is t, so "s" means Save alone.
    m_display->Type("s");
    EXPECT_EQ(Track(), kSave);
    // Up can select the greyed item, but Enter leaves the menu open, so Escape is needed to end
    // it.
    for (UINT key : {VK_UP, VK_RETURN, VK_ESCAPE})
        m_display->Key(key);
    EXPECT_EQ(Track(), 0u) << "Enter on the greyed last item does nothing";
}

TEST_F(TrackedMenuTest, AClickChoosesAnItemAndAClickElsewhereDismisses)
{
    m_display->MouseMove(ItemPoint(1));
    m_display->Click(ItemPoint(1));
    EXPECT_EQ(Track(), kSave);
    m_display->Click(POINT{110, 110});  // on the owner, off the menu
    EXPECT_EQ(Track(), 0u);
}

TEST_F(TrackedMenuTest, AnEmptyMenuOpensNothingUnlessTheOwnerFillsIt)
{
    CMenu empty;
    empty.CreatePopupMenu();
    // Shown, it would hold the mouse and wait for the user (here: the reaper).
    m_owner.SetTimer(99, 5000, &Reap);
    // No input is queued, so a menu that opened here would stay until the timer took the mouse
    // away.
    EXPECT_EQ(TrackPopupMenu(empty, TPM_RETURNCMD, kX, kY, 0, m_owner.m_hWnd, nullptr), 0);
    m_owner.KillTimer(99);
    EXPECT_EQ(m_owner.opened, (std::vector<HMENU>{empty.m_hMenu})) << "the owner may still fill it";
    EXPECT_EQ(GetCapture(), nullptr);

    // Filled by the owner as it opens, it is a menu like any other.
    m_owner.onOpen = [&](HMENU menu) { AppendMenu(menu, MF_STRING, kOpen, "&Open"); };
    m_display->Key(VK_DOWN);
    m_display->Key(VK_RETURN);
    m_owner.SetTimer(99, 5000, &Reap);
    EXPECT_EQ(TrackPopupMenu(empty, TPM_RETURNCMD, kX, kY, 0, m_owner.m_hWnd, nullptr), BOOL(kOpen));
    m_owner.KillTimer(99);
}

TEST_F(TrackedMenuTest, WithoutReturnCmdTheCommandIsPosted)
{
    m_display->Key(VK_DOWN);
    m_display->Key(VK_RETURN);
    // Without TPM_RETURNCMD the result only tells success; the id arrives as WM_COMMAND when the
    // queue is pumped.
    EXPECT_TRUE(m_menu.menu.TrackPopupMenu(0, kX, kY, &m_owner));
    PumpPending();
    EXPECT_EQ(m_owner.commands, (std::vector<UINT>{kOpen}));
}

}  // namespace
