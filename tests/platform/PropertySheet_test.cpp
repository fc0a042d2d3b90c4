// Property sheets: pages sized to the largest, made when first shown, asked before they are
// left; modal sheets with OK, Cancel and Apply; modeless sheets inside MDI windows; wizards.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// kNumber names the edit of both the Narrow and the Options template, and LogPage exchanges its
// value where a control with this id exists. The edit of the Wide page has another id, so a bad
// number cannot hold the user on that page.
enum : UINT { kNumber = 100, kWideEdit = 200 };

const DialogItemTemplate kNarrowItems[] = {
    {"EDIT", kNumber, 10, 10, 60, 12, "", WS_TABSTOP | WS_BORDER},
    {"BUTTON", 101, 10, 30, 60, 14, "Press", WS_TABSTOP},
};
const DialogItemTemplate kWideItems[] = {
    {"EDIT", kWideEdit, 10, 10, 150, 12, "", WS_TABSTOP | WS_BORDER},
};
// Sizes are in dialog units. Narrow is the taller page (80) and Wide the wider one (200), so the
// shared page area of 200 by 80 matches neither template alone.
const DialogTemplate kNarrow{WS_CHILD, 0, 0, 0, 150, 80, "Narrow", "MS Sans Serif", 8, kNarrowItems};
const DialogTemplate kWide{WS_CHILD, 0, 0, 0, 200, 60, "Wide", "MS Sans Serif", 8, kWideItems};
const DialogTemplate kThird{WS_CHILD, 0, 0, 0, 100, 40, "Third", "MS Sans Serif", 8, {}};
enum : UINT { kKeep = 300 };
// An auto check box flips on each press, so a test can tell how many letters reached "&Keep":
// checked after the first, unchecked after the second.
const DialogItemTemplate kOptionItems[] = {
    {"EDIT", kNumber, 10, 10, 60, 12, "", WS_TABSTOP | WS_BORDER},
    {"BUTTON", kKeep, 10, 30, 60, 10, "&Keep", WS_TABSTOP | BS_AUTOCHECKBOX},
};
const DialogTemplate kOptions{WS_CHILD, 0, 0, 0, 150, 60, "Options", "MS Sans Serif", 8, kOptionItems};
// Objects in one source file are initialized in the order of their definitions, so the templates
// stand before this table and the table before its registration.
const ResourceEntry kEntries[] = {DialogResource(9401, kNarrow), DialogResource(9402, kWide), DialogResource(9403, kThird),
                                  DialogResource(9404, kOptions)};
const ResourceRegistration kRegistration(kEntries);

// A page that logs what the sheet asks of it.
class LogPage : public CPropertyPage {
public:
    // The page keeps a reference to the log, so the vector must outlive it. The tests declare the
    // log before the pages for that reason.
    LogPage(UINT id, std::vector<std::string>& log, const char* name) : CPropertyPage(id), m_log(log), m_name(name) {}
    // Starts inside the range of 1 to 10 that DoDataExchange checks, so an untouched page can be
    // left.
    int m_value = 5;
    bool refuseLeave = false;
    // The wizard's answer to Next: 0 goes to the following page, -1 stays, and a page's template
    // id jumps to that page.
    LRESULT nextAnswer = 0;

    BOOL OnSetActive() override
    {
        m_log.push_back(m_name + " set-active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // Logged before the decision, so a refused attempt leaves an entry too.
        m_log.push_back(m_name + " kill-active");
        // Refuses ahead of the base class, so the refusal does not depend on what the controls
        // hold.
        if (refuseLeave)
            return FALSE;
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_log.push_back(m_name + " apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { m_log.push_back(m_name + " reset"); }
    LRESULT OnWizardNext() override
    {
        m_log.push_back(m_name + " next");
        return nextAnswer;
    }

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        // The Wide and Third pages have no such edit, and an exchange with a missing control would
        // fail there.
        if (GetDlgItem(kNumber)) {
            DDX_Text(dx, kNumber, m_value);
            // Must directly follow the DDX call, which stores the typed number and marks the
            // control that gets the focus on failure. With "11" typed, m_value is already 11 when
            // this check rejects it.
            DDV_MinMaxInt(dx, m_value, 1, 10);
        }
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Works out the expected pixel size of a page from its template, apart from the sheet's own
// layout. By the usual dialog unit rule, with a base of 6 by 13 pixels, 200 by 80 units become 300
// by 130 pixels. The id must be a registered one, since the template is read without a check.
SIZE PageSize(UINT id)
{
    CFont font;
    // The size is in tenths of a point: 80 is the 8 point font the templates name. Another font
    // would give other base units and a wrong expected size.
    font.CreatePointFont(80, "MS Sans Serif");
    const SIZE base = DialogBaseUnits(static_cast<HFONT>(font));
    const DialogTemplate* t = FindDialogTemplate(nullptr, MAKEINTRESOURCE(id));
    return SIZE{DialogXToPixels(t->cx, base.cx), DialogYToPixels(t->cy, base.cy)};
}

// Measures from the parent's client corner, so its caption and borders do not count. A window at
// screen (30, 80) in a client area that starts at (20, 50) has its corner at (10, 30).
RECT ClientRectIn(HWND window, HWND parent)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// The sheet and pages of a test are locals of its body, so they end while these windows still
// exist; TearDown then destroys the frame, and the child window with it. Nothing is deleted here
// because MFC frame windows delete themselves once their window is destroyed.
class MdiHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}));
        m_child = new CMDIChildWnd;
        ASSERT_TRUE(m_child->Create(nullptr, "Info", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT{10, 10, 600, 500}, m_frame));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when the frame may have no window.
        if (IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
    }
    CMDIFrameWnd* m_frame = nullptr;
    CMDIChildWnd* m_child = nullptr;
};

TEST_F(MdiHost, AModelessSheetInsideAnMdiWindowIsSizedToItsLargestPageAndMakesPagesWhenShown)
{
    std::vector<std::string> log;
    LogPage narrow(9401, log, "narrow"), wide(9402, log, "wide");
    CPropertySheet sheet("Chan info");
    sheet.AddPage(&narrow);
    sheet.AddPage(&wide);
    ASSERT_TRUE(sheet.Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    EXPECT_EQ(sheet.GetParent(), m_child);
    EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, IDOK), nullptr) << "a modeless sheet has no buttons";
    ASSERT_NE(narrow.m_hWnd, nullptr);
    EXPECT_EQ(wide.m_hWnd, nullptr) << "a page is made when it is first shown";
    EXPECT_EQ(log, (std::vector<std::string>{"narrow set-active"}));

    // The switch first asks the narrow page to let go, then makes the wide page's window and
    // activates it.
    EXPECT_TRUE(sheet.SetActivePage(1));
    ASSERT_NE(wide.m_hWnd, nullptr);
    EXPECT_FALSE(narrow.IsWindowVisible());
    EXPECT_TRUE(wide.IsWindowVisible());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Both pages take the same place, as large as the largest page.
    const SIZE narrowSize = PageSize(9401), wideSize = PageSize(9402);
    const RECT a = ClientRectIn(narrow.m_hWnd, sheet.m_hWnd), b = ClientRectIn(wide.m_hWnd, sheet.m_hWnd);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    // The width comes from the wide page and the height from the narrow one, so taking the size of
    // just one page would fail here.
    EXPECT_EQ(a.right - a.left, std::max(narrowSize.cx, wideSize.cx));
    EXPECT_EQ(a.bottom - a.top, std::max(narrowSize.cy, wideSize.cy));
    RECT sheetRect{};
    sheet.GetClientRect(&sheetRect);
    EXPECT_GE(sheetRect.right, a.right);
    EXPECT_GE(sheetRect.bottom, a.bottom);
    // The tabs follow the page shown, and show the templates' captions.
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    char title[32];
    // The text buffer and its capacity must be passed in, because the tab control copies the
    // caption into them.
    TCITEM item{TCIF_TEXT, 0, 0, title, sizeof title, 0, 0};
    tabs->GetItem(0, &item);
    EXPECT_STREQ(title, "Narrow");
    EXPECT_EQ(log, (std::vector<std::string>{"narrow set-active", "narrow kill-active", "wide set-active"}));
}

TEST_F(MdiHost, APageThatRefusesToBeLeftKeepsTheSheetOnIt)
{
    std::vector<std::string> log;
    LogPage first(9401, log, "first"), second(9402, log, "second");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    first.refuseLeave = true;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The user's click on the other tab is refused the same way.
    CTabCtrl* tabs = sheet.GetTabControl();
    RECT r{};
    tabs->GetItemRect(1, &r);
    // Sent to the middle of the second tab, with x in the low word and y in the high word, in the
    // tab control's own client coordinates.
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The refusal comes before the new page is made, so neither attempt created its window.
    EXPECT_EQ(second.m_hWnd, nullptr);
    // The same switch now succeeds, which shows that a refusal leaves nothing behind in the sheet.
    first.refuseLeave = false;
    EXPECT_TRUE(sheet.SetActivePage(1));
}

TEST_F(MdiHost, LeavingAPageReadsItsControlsAndABadValueKeepsTheUserThere)
{
    std::vector<std::string> log;
    LogPage first(9401, log, "first"), second(9402, log, "second");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    // Making the page already copied m_value into the edit.
    EXPECT_EQ(first.GetDlgItemInt(kNumber), 5u);
    first.SetDlgItemText(kNumber, "8");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(first.m_value, 8);

    HeadlessBoxes boxes;
    // Queued before the bad value is entered, because the message box opens inside SetActivePage
    // and needs its answer there.
    boxes.ExpectBox(IDOK);
    // Going back leaves the Wide page, which has no number to check, so the expected box is still
    // unused.
    EXPECT_TRUE(sheet.SetActivePage(0));
    first.SetDlgItemText(kNumber, "11");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(boxes.Shown().at(0).text, "Please enter a number between 1 and 10.");
    EXPECT_EQ(GetFocus(), first.GetDlgItem(kNumber)->m_hWnd);
}

TEST_F(MdiHost, CtrlTabMovesBetweenPagesAndTabMovesThroughThePagesControls)
{
    std::vector<std::string> log;
    LogPage first(9401, log, "first"), second(9402, log, "second");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    first.GetDlgItem(kNumber)->SetFocus();
    DialogDriver keys(sheet.m_hWnd);
    keys.Key(VK_TAB);
    // 101 is the "Press" button, the next tab stop in the template.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
    keys.Key(VK_TAB, VK_CONTROL);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

TEST_F(MdiHost, OnTheTabsALetterIsAnAccessKeyAndCtrlShiftTabGoesBack)
{
    std::vector<std::string> log;
    // Indexes follow the order of the AddPage calls below: options 0, wide 1, third 2.
    LogPage options(9404, log, "options"), wide(9402, log, "wide"), third(9403, log, "third");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&options);
    sheet.AddPage(&wide);
    sheet.AddPage(&third);
    ASSERT_TRUE(sheet.Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    DialogDriver keys(sheet.m_hWnd);
    const HWND tabs = sheet.GetTabControl()->m_hWnd;
    ::SetFocus(tabs);
    keys.Type("k");  // the tabs take no characters: the letter reaches "&Keep"
    EXPECT_EQ(keys.Checked(kKeep), 1);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), int(kKeep));
    ::SetFocus(tabs);
    keys.Press({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(sheet.GetActiveIndex(), 2) << "Ctrl+Shift+Tab goes back, round to the last page";
    keys.Key(VK_TAB, VK_CONTROL);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The focus has to stay on the tabs while pages change: in the page's edit, the next "k" would
    // be typed as text.
    EXPECT_EQ(GetFocus(), tabs);
    keys.Type("k");
    EXPECT_EQ(keys.Checked(kKeep), 0);
}

TEST(PropertySheetTest, OkAppliesThePagesThatWereShownAndCancelResetsThem)
{
    std::vector<std::string> log;
    LogPage first(9401, log, "first"), second(9402, log, "second");
    HeadlessDialogs dialogs;
    // The script is registered first because DoModal does not return until the dialog ends; the
    // script runs within that call.
    dialogs.ExpectDialog("Settings", [](DialogDriver& d) {
        EXPECT_TRUE(d.Visible(IDOK));
        EXPECT_FALSE(d.Enabled(ID_APPLY_NOW)) << "Apply waits for a change";
        // The edit's parent window is the page. The cast holds because FromHandle finds the object
        // attached to that window.
        auto* page = static_cast<CPropertyPage*>(CWnd::FromHandle(GetParent(d.Item(kNumber))));
        page->SetModified();
        EXPECT_TRUE(d.Enabled(ID_APPLY_NOW));
        d.SetText(kNumber, "3");
        d.Click(IDOK);
    });
    {
        CPropertySheet sheet("Settings");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(first.m_value, 3);
    // Leaving comes before applying, so "3" is in m_value by the time OnApply runs. The second
    // page was never shown and is asked nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"first set-active", "first kill-active", "first apply"}));

    log.clear();
    dialogs.ExpectDialog("Settings", [](DialogDriver& d) { d.Key(VK_ESCAPE); });
    CPropertySheet again("Settings");
    again.AddPage(&first);
    again.AddPage(&second);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // Cancel skips both leaving and applying, so the controls are not read back.
    EXPECT_EQ(log, (std::vector<std::string>{"first set-active", "first reset"}));
}

// A sheet and its pages may end in either order, whether or not the sheet's
// window ever showed them.
TEST(PropertySheetTest, ASheetAndItsPagesMayBeFreedInEitherOrder)
{
    std::vector<std::string> log;
    HeadlessDialogs dialogs;
    for (const bool pagesFirst : {true, false}) {
        dialogs.ExpectDialog("Settings", [](DialogDriver& d) { d.Click(IDOK); });
        auto sheet = std::make_unique<CPropertySheet>("Settings");
        auto shown = std::make_unique<LogPage>(9401, log, "shown");
        auto hidden = std::make_unique<LogPage>(9402, log, "hidden");
        sheet->AddPage(shown.get());
        sheet->AddPage(hidden.get());
        EXPECT_EQ(sheet->DoModal(), IDOK);
        // With the pages gone first, the sheet's list must be empty, or freeing the sheet would
        // touch dead pages. In the other round the sheet goes first and the pages end with the
        // loop body.
        if (pagesFirst) {
            shown.reset();
            hidden.reset();
            EXPECT_EQ(sheet->GetPageCount(), 0);
        }
        sheet.reset();
    }
    // A page listed in two sheets leaves both.
    CPropertySheet one("One"), two("Two");
    auto page = std::make_unique<LogPage>(9401, log, "twice");
    one.AddPage(page.get());
    two.AddPage(page.get());
    page.reset();
    EXPECT_EQ(one.GetPageCount(), 0);
    EXPECT_EQ(two.GetPageCount(), 0);
}

TEST(PropertySheetTest, AWizardGoesOnWithNextAndFinishesWithFinish)
{
    std::vector<std::string> log;
    LogPage first(9401, log, "first"), second(9402, log, "second"), third(9403, log, "third");
    HeadlessDialogs dialogs;
    CPropertySheet sheet("Initial configuration");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    sheet.SetWizardMode();
    dialogs.ExpectDialog("Initial configuration", [&](DialogDriver& d) {
        EXPECT_EQ(sheet.GetTabControl(), nullptr) << "a wizard has no tabs";
        EXPECT_TRUE(d.Visible(ID_WIZNEXT));
        EXPECT_FALSE(d.Visible(ID_WIZFINISH));
        first.CancelToClose();
        EXPECT_FALSE(d.Enabled(IDCANCEL)) << "the wizard can no longer be cancelled";
        // From index 0 to index 2; the second page is neither made nor logged.
        first.nextAnswer = 9403;  // straight to the third page
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        third.nextAnswer = -1;  // stays
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        // Replaces the set of buttons, so Next gives way to Finish.
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_FALSE(d.Visible(ID_WIZNEXT));
        EXPECT_TRUE(d.Visible(ID_WIZFINISH));
        // Back goes to the page before in the list, index 1, and not to the first page, from which
        // the wizard came.
        d.Click(ID_WIZBACK);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // With the focus in an edit, Return goes to the default button instead of a focused one.
        SetFocus(d.Item(kWideEdit));
        d.Key(VK_RETURN);  // the default button: Finish
    });
    EXPECT_EQ(sheet.DoModal(), INT_PTR(ID_WIZFINISH));
    // "third next" has no leave entry after it, because the answer was -1; the leave comes later,
    // from Back. Finish adds no entry for the second page.
    EXPECT_EQ(log, (std::vector<std::string>{"first set-active", "first next", "first kill-active", "third set-active", "third next",
                                             "third kill-active", "second set-active"}));
}

}  // namespace
