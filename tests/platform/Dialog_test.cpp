// Dialogs from templates: modal runs (nested loops, the owner disabled, EndDialog at any time),
// modeless dialogs as popups and as children of an MDI window, dialog units, the template's
// styles, the default button, and what happens when nobody answers a dialog.
#include "Framework.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Most tests queue answer scripts on a HeadlessDialogs object, then call DoModal on a HookDialog
// built from one of two templates that share one item list. The running dialog takes the scripts
// in the order they were queued; each works the controls through a DialogDriver and reports
// through captured locals. The scripts must therefore be queued before DoModal, whose return value
// is then checked. Modeless tests call Create instead and use the window directly, with a PlainWnd
// or an MDI child as its host.
enum : UINT { kEdit = 100, kHidden = 101, kButton = 102 };

// List order is also the tab order. With kHidden not visible, Tab from kEdit goes straight to
// kButton, which the MDI child test relies on.
const DialogItemTemplate kItems[] = {
    {"EDIT", kEdit, 10, 20, 40, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    // Names WS_CHILD itself, without WS_VISIBLE: starts hidden.
    {"BUTTON", kHidden, 60, 20, 40, 12, "Hidden", WS_CHILD | WS_TABSTOP},
    {"BUTTON", kButton, 60, 40, 40, 14, "Other", WS_TABSTOP},
    {"BUTTON", IDOK, 10, 60, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 60, 60, 40, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kPopup{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 110, 80, "Plain", "MS Sans Serif", 8, kItems};
const DialogTemplate kChild{WS_CHILD | WS_VISIBLE, 0, 0, 0, 110, 80, "", "MS Sans Serif", 8, kItems};
// Both ids are registered during static initialization, before a test can ask for them.
const ResourceEntry kEntries[] = {DialogResource(9201, kPopup), DialogResource(9202, kChild)};
const ResourceRegistration kRegistration(kEntries);

// A dialog whose OnInitDialog runs a hook.
class HookDialog : public CDialog {
public:
    explicit HookDialog(UINT id = 9201, CWnd* parent = nullptr) : CDialog(id, parent) {}
    // Runs after the base class has set up the dialog but before any queued script sees it. May be
    // left empty.
    std::function<void(HookDialog&)> onInit;
    int cancels = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnCancel() override
    {
        // Counted before the base class acts, so a test can tell a cancel that reached the dialog
        // from one that was blocked on the way.
        ++cancels;
        CDialog::OnCancel();
    }
};

class PlainWnd : public CWnd {
public:
    BOOL Make(DWORD style = WS_POPUP | WS_VISIBLE) { return CreateEx(0, nullptr, "owner", style, RECT{0, 0, 300, 200}, nullptr, 0); }
};

TEST(DialogTest, DialogUnitsFollowTheTemplateFont)
{
    HeadlessDialogs dialogs;
    SIZE base{};
    RECT edit{}, client{};
    dialogs.ExpectDialog("Plain", [&](DialogDriver& d) {
        HookDialog* dialog = static_cast<HookDialog*>(CWnd::FromHandle(d.Dialog()));
        // One horizontal unit is a quarter of the base width and one vertical unit an eighth of
        // the base height, so mapping 4 by 8 gives back the base size itself.
        RECT units{0, 0, 4, 8};
        dialog->MapDialogRect(&units);
        base = SIZE{units.right, units.bottom};
        GetWindowRect(d.Item(kEdit), &edit);
        POINT origin{0, 0};
        ClientToScreen(d.Dialog(), &origin);
        // Window rectangles are in screen coordinates; taking off the client origin makes the edit
        // comparable with its place in the template.
        edit = RECT{edit.left - origin.x, edit.top - origin.y, edit.right - origin.x, edit.bottom - origin.y};
        GetClientRect(d.Dialog(), &client);
        d.Click(IDCANCEL);
    });
    HookDialog dialog;
    dialog.DoModal();
    // 4 units across and 8 down are the template font's average letter and its line.
    CFont font;
    // The size is in tenths of a point, so 80 matches the 8 points in the template.
    font.CreatePointFont(80, "MS Sans Serif");
    const SIZE expected = DialogBaseUnits(static_cast<HFONT>(font));
    EXPECT_EQ(base.cx, expected.cx);
    EXPECT_EQ(base.cy, expected.cy);
    EXPECT_GT(base.cx, 3);
    EXPECT_GT(base.cy, 8);
    // With a base of 6 by 13, for instance, the edit would start at 10 * 6 / 4 = 15 across and 20
    // * 13 / 8 = 32 down, and the client area would be 165 by 130.
    EXPECT_EQ(edit.left, 10 * base.cx / 4);
    EXPECT_EQ(edit.top, 20 * base.cy / 8);
    EXPECT_EQ(edit.right - edit.left, 40 * base.cx / 4);
    EXPECT_EQ(client.right, 110 * base.cx / 4);
    EXPECT_EQ(client.bottom, 80 * base.cy / 8);
}

TEST(DialogTest, TemplateItemsAreShownUnlessTheyNameTheirOwnStyle)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) {
        EXPECT_TRUE(d.Visible(kEdit));
        EXPECT_FALSE(d.Visible(kHidden));
        // The template gives this item no WS_CHILD; creating the dialog adds it.
        EXPECT_TRUE(GetWindowStyle(d.Item(kEdit)) & WS_CHILD);
        d.Click(IDOK);
    });
    HookDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The record is read after DoModal has returned, so it holds what the dialog looked like and
    // not a live window.
    const ShownDialog& shown = dialogs.Dialogs().at(0);
    EXPECT_EQ(shown.templateId, 9201u);
    EXPECT_EQ(shown.Control(kButton)->text, "Other");
    EXPECT_FALSE(shown.Control(kHidden)->visible);
}

TEST(DialogTest, AModalDialogDisablesItsOwnerAndKeepsTheLoopRunning)
{
    PlainWnd owner;
    ASSERT_TRUE(owner.Make());
    HeadlessDialogs dialogs;
    bool ownerDisabled = false, posted = false, timed = false;
    // This script returns without ending the dialog, so the modal loop goes on and asks the second
    // script about the same dialog.
    dialogs.ExpectDialog("Plain", [&](DialogDriver& d) {
        ownerDisabled = !owner.IsWindowEnabled();
        // Posted messages and timers still arrive while the dialog runs.
        PostMessage(d.Dialog(), WM_APP, 0, 0);
        SetTimer(d.Dialog(), 7, 10, nullptr);
    });
    dialogs.ExpectDialog("Plain", [&](DialogDriver& d) {
        // Waits inside the script until both flags are set; only then is the dialog ended.
        EXPECT_TRUE(PumpUntil([&] { return posted && timed; }));
        d.Click(IDOK);
    });
    // A local class cannot use the test's local variables, so the flags reach it as pointers. Both
    // must be set before DoModal, because WindowProc writes through them unchecked.
    class Counting : public HookDialog {
    public:
        using HookDialog::HookDialog;
        bool* posted = nullptr;
        bool* timed = nullptr;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_APP)
                *posted = true;
            if (m == WM_TIMER && w == 7) {
                // The timer would repeat every 10 ms; one tick is enough.
                KillTimer(7);
                *timed = true;
            }
            return HookDialog::WindowProc(m, w, l);
        }
    } dialog(9201, &owner);
    dialog.posted = &posted;
    dialog.timed = &timed;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(IsWindow(dialog.m_hWnd)) << "the window goes when DoModal returns";
}

TEST(DialogTest, ModalDialogsNestInsideHandlersOfOtherDialogs)
{
    HeadlessDialogs dialogs;
    INT_PTR inner = 0;
    dialogs.ExpectDialog("Plain", [&](DialogDriver& d) {
        // The inner DoModal runs while the outer dialog's script is still on the stack, so it
        // takes the next queued script, the one that clicks Cancel.
        HookDialog nested(9201, CWnd::FromHandle(d.Dialog()));
        inner = nested.DoModal();
        EXPECT_TRUE(IsWindowEnabled(d.Dialog())) << "the outer dialog is enabled again";
        d.Click(IDOK);
    });
    // Clicking kButton ends nothing, so the dialog is still there to be cancelled.
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) { d.Click(kButton), d.Click(IDCANCEL); });
    HookDialog outer;
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(inner, IDCANCEL);
}

TEST(DialogTest, EndDialogInOnInitDialogEndsBeforeTheDialogIsAnswered)
{
    HeadlessDialogs dialogs;  // nothing queued: asking would fail the test
    HookDialog dialog;
    // The value given to EndDialog comes back from DoModal although the loop never had to ask for
    // an answer.
    dialog.onInit = [](HookDialog& d) { d.EndDialog(42); };
    EXPECT_EQ(dialog.DoModal(), 42);
}

TEST(DialogTest, EscapeAndTheCloseBoxAreCommandTwo)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) { d.Key(VK_ESCAPE); });
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) { SendMessage(d.Dialog(), WM_CLOSE, 0, 0); });
    HookDialog first, second;
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    EXPECT_EQ(first.cancels, 1);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.cancels, 1);
}

TEST(DialogTest, ADisabledCancelButtonKeepsTheDialogOpen)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) {
        // Escape and WM_CLOSE both act as the Cancel button, so disabling it stops them before
        // OnCancel: the count stays 0 and OK still works.
        EnableWindow(d.Item(IDCANCEL), FALSE);
        d.Key(VK_ESCAPE);
        SendMessage(d.Dialog(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindowVisible(d.Dialog()));
        d.Click(IDOK);
    });
    HookDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.cancels, 0);
}

TEST(DialogTest, TheDefaultButtonComesFromTheTemplateAndMovesWithSetDefID)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Plain", [](DialogDriver& d) {
        auto* dialog = static_cast<CDialog*>(CWnd::FromHandle(d.Dialog()));
        // The low word is the button's id and the high word the flag that there is one.
        EXPECT_EQ(dialog->GetDefID(), DWORD(MAKELONG(IDOK, DC_HASDEFID)));
        dialog->SetDefID(kButton);
        EXPECT_EQ(GetWindowStyle(d.Item(kButton)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowStyle(d.Item(IDOK)) & BS_TYPEMASK, BS_PUSHBUTTON);
        // The focus has to be on the edit: on a push button, Enter would press that button and not
        // the default one.
        SetFocus(d.Item(kEdit));
        d.Key(VK_RETURN);  // presses "Other", which ends nothing
        EXPECT_TRUE(IsWindow(d.Dialog()));
        d.Click(IDOK);
    });
    HookDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(DialogTest, AnUnansweredDialogClosesAtOnceInsteadOfWaiting)
{
    // A precondition: automation left installed by another test would answer the dialog and hide
    // the behaviour checked here.
    ASSERT_EQ(GetModalAutomation(), nullptr);
    HookDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(DialogTest, AMissingTemplateGivesMinusOne)
{
    // No template is registered here under 4242, so there is no window to run and -1 sets the
    // failure apart from a button id.
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(DialogTest, AModelessDialogLivesBesideItsOwner)
{
    PlainWnd owner;
    ASSERT_TRUE(owner.Make());
    HookDialog dialog(9201);
    ASSERT_TRUE(dialog.Create(9201, &owner));
    EXPECT_TRUE(owner.IsWindowEnabled()) << "a modeless dialog disables nothing";
    // As a popup the dialog is owned by the other window and is not its child, hence GW_OWNER and
    // not GetParent.
    EXPECT_EQ(GetWindow(dialog.m_hWnd, GW_OWNER), owner.m_hWnd);
    dialog.SetDlgItemText(kEdit, "kept");
    CString text;
    dialog.GetDlgItemText(kEdit, text);
    EXPECT_EQ(text, "kept");
    // Cancel destroys a modeless top-level dialog.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindow(dialog.m_hWnd));
}

TEST(DialogTest, AChildDialogInsideAnMdiWindowTakesTheKeysForItsControls)
{
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 600, 400}));
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "Links", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT{10, 10, 400, 300}, frame));
    HookDialog dialog(9202);
    ASSERT_TRUE(dialog.Create(9202, child));
    EXPECT_EQ(dialog.GetParent(), child);
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.GetDlgItem(kEdit)->SetFocus();
    DialogDriver driver(dialog.m_hWnd);
    driver.Key(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), int(kButton)) << "Tab moved on inside the child dialog";
    driver.Key(VK_ESCAPE);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd)) << "a child dialog's window stays for its host to close";
    frame->DestroyWindow();
}

TEST(DialogTest, ItemHelpersReadAndWriteNumbers)
{
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // A number may have spaces around it but nothing else after it, and must fit its type:
    // 4294967295 is the largest unsigned value, and 2147483648 is one too many for a signed one. A
    // refused text gives 0, which only the translated flag tells from a real zero.
    const Case cases[] = {
        {"42", TRUE, TRUE, 42}, {" -7 ", TRUE, TRUE, UINT(-7)}, {"-7", FALSE, FALSE, 0},
        {"12abc", TRUE, FALSE, 0}, {"", TRUE, FALSE, 0}, {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
    };
    PlainWnd owner;
    ASSERT_TRUE(owner.Make());
    HookDialog dialog(9201);
    ASSERT_TRUE(dialog.Create(9201, &owner));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.SetDlgItemText(kEdit, c.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag untouched fails the check below.
        BOOL translated = -1;
        EXPECT_EQ(dialog.GetDlgItemInt(kEdit, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    // The same bits read as unsigned would be 4294967291; the TRUE makes them print as -5.
    dialog.SetDlgItemInt(kEdit, UINT(-5), TRUE);
    CString text;
    dialog.GetDlgItemText(kEdit, text);
    EXPECT_EQ(text, "-5");
    dialog.DestroyWindow();
}

}  // namespace
