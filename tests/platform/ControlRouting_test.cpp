// Message-map entries for what controls report: notification entries by code and id, in
// dialogs and in plain windows; WM_NOTIFY entries; a notification never mistaken for a menu
// command; owner drawing reaching the control's own class.
#include "Framework.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// List and tree ids serve both as control ids in the template and as keys in the message maps
// below, so an id changed here moves both together.
enum : UINT { kEdit = 100, kList = 101, kTree = 102, kOwnerDrawn = 103 };

// LBS_NOTIFY is needed for the list box to report selection changes to its parent at all, and
// BS_OWNERDRAW makes the button ask for its drawing instead of painting itself.
const DialogItemTemplate kItems[] = {
    {"EDIT", kEdit, 10, 10, 80, 12, "", WS_TABSTOP | WS_BORDER},
    {"LISTBOX", kList, 10, 26, 80, 40, "", WS_TABSTOP | WS_BORDER | LBS_NOTIFY},
    {"SysTreeView32", kTree, 100, 10, 80, 60, "", WS_TABSTOP | WS_BORDER | TVS_HASLINES},
    {"BUTTON", kOwnerDrawn, 10, 70, 40, 14, "", WS_TABSTOP | BS_OWNERDRAW},
    {"BUTTON", IDOK, 100, 70, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION, 0, 0, 0, 190, 90, "Routing", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(9601, kTemplate)};
const ResourceRegistration kRegistration(kEntries);

// Counts draw requests and paints nothing, so a count above zero shows that the request reached
// this class and not just the dialog.
class DrawnButton : public CButton {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
};

// Each handler appends its own text to one shared log, so a single comparison checks which entry
// ran, how often and in what order.
class RoutingDialog : public CDialog {
public:
    RoutingDialog() : CDialog(9601) {}
    std::vector<std::string> log;
    DrawnButton m_drawn;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM("one"));
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM("two"));
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
        tree->InsertItem("root");
        return TRUE;
    }
    // Binding the member to the button's window is what lets a draw request end up in
    // DrawnButton::DrawItem.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kOwnerDrawn, m_drawn); }
    void OnEditChange() { log.push_back("edit change"); }
    void OnListCommand() { log.push_back("menu command for the list's id"); }
    void OnListSelChange() { log.push_back("list selection"); }
    void OnTreeSelChanged(NMHDR* header, LRESULT* result)
    {
        // The cast is valid because NMTREEVIEW begins with the NMHDR that the notification passes.
        auto* tree = reinterpret_cast<NMTREEVIEW*>(header);
        // The action tells what caused the change; 0 is TVC_UNKNOWN, neither mouse nor keyboard,
        // which fits a selection made by the test's code.
        log.push_back("tree selection " + std::to_string(tree->action));
        *result = 0;
    }

    DECLARE_MESSAGE_MAP()
};

// The list's id has two entries that differ just in the code: ON_COMMAND stands for code 0 and
// LBN_SELCHANGE is 1. Routing by id alone would run the wrong handler.
BEGIN_MESSAGE_MAP(RoutingDialog, CDialog)
    ON_EN_CHANGE(kEdit, OnEditChange)
    ON_COMMAND(kList, OnListCommand)
    ON_LBN_SELCHANGE(kList, OnListSelChange)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnTreeSelChanged)
END_MESSAGE_MAP()

TEST(ControlRoutingTest, NotificationEntriesOfADialogTakeTheirCodeFromTheirControl)
{
    HeadlessDialogs dialogs;
    RoutingDialog dialog;
    dialogs.ExpectDialog("Routing", [&](DialogDriver& d) {
        d.SetText(kEdit, "x");
        d.Select(kList, 1);  // LBN_SELCHANGE has the code an accelerator has
        d.SelectTreeItem(kTree, "root");
        // A menu command with the list's id still reaches the command entry.
        SendMessage(d.Dialog(), WM_COMMAND, MAKEWPARAM(kList, 0), 0);
        EXPECT_EQ(dialog.m_drawn.m_hWnd, d.Item(kOwnerDrawn)) << "DDX_Control took the button over";
        // Forces a pending paint now, so that the draw count is settled before OK closes the
        // dialog.
        UpdateWindow(d.Item(kOwnerDrawn));
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The command text comes last and once: selecting in the list must not have produced it
    // earlier.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"edit change", "list selection", "tree selection 0", "menu command for the list's id"}));
    EXPECT_GT(dialog.m_drawn.draws, 0) << "the owner-drawn button is drawn by its own class";
}

// A plain window, not a dialog, with controls of its own.
class PlainParent : public CWnd {
public:
    std::vector<std::string> log;
    void OnEditChange() { log.push_back("edit change"); }
    void OnClicked() { log.push_back("clicked"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlainParent, CWnd)
    ON_EN_CHANGE(kEdit, OnEditChange)
    ON_BN_CLICKED(IDOK, OnClicked)
END_MESSAGE_MAP()

TEST(ControlRoutingTest, PlainWindowsHearOfTheirControlsThroughTheSameEntries)
{
    PlainParent parent;
    // The parent window has to exist before the controls, which are created as its children.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "plain", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 200, 30}, &parent, kEdit));
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_VISIBLE, RECT{10, 40, 80, 60}, &parent, IDOK));
    // A single-line edit sends EN_CHANGE for text set by code as well as for typing.
    edit.SetWindowText("typed");
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"edit change", "clicked"}));
}

}  // namespace
