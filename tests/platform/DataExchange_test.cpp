// Dialog data exchange: values into the controls when the dialog opens, out of them on OK,
// and the checks that keep a dialog open with a message and the focus on the faulty field.
#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

enum : UINT { kName = 100, kPort = 101, kCheck = 102, kRadioA = 103, kRadioB = 104, kRadioC = 105, kCombo = 106, kList = 107, kLimit = 108 };

// WS_GROUP on the first radio button and again on the combo box marks where the radio group starts
// and ends, so its indexes run from 0 to 2.
const DialogItemTemplate kItems[] = {
    {"EDIT", kName, 10, 10, 100, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", kPort, 10, 26, 40, 12, "", WS_TABSTOP | WS_BORDER},
    {"BUTTON", kCheck, 10, 42, 80, 10, "Hold", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", kRadioA, 10, 56, 80, 10, "All", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", kRadioB, 10, 68, 80, 10, "SOPs", BS_AUTORADIOBUTTON},
    {"BUTTON", kRadioC, 10, 80, 80, 10, "Founder", BS_AUTORADIOBUTTON},
    {"COMBOBOX", kCombo, 10, 94, 100, 60, "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL},
    {"LISTBOX", kList, 120, 10, 80, 60, "", WS_TABSTOP | WS_BORDER},
    {"EDIT", kLimit, 120, 80, 60, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 120, 110, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 164, 110, 40, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 210, 130, "Server", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(9301, kTemplate)};
const ResourceRegistration kRegistration(kEntries);

// The starting values differ from what the tests later enter, so a field that was never read back
// is noticed. m_radio and m_colour are zero-based indexes: 2 is the third button, 1 is "green".
class ServerDialog : public CDialog {
public:
    ServerDialog() : CDialog(9301) {}
    CString m_name = "irc.example.net";
    int m_port = 7000;
    int m_hold = 1;
    int m_radio = 2;
    int m_colour = 1;
    CString m_listText = "beta";
    CString m_limited = "abc";

protected:
    BOOL OnInitDialog() override
    {
        // The lists are filled before the base class call because that call moves the values into
        // the controls. In empty lists, index 1 and "beta" would have nothing to select.
        for (const char* c : {"red", "green", "blue"})
            SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, LPARAM(c));
        for (const char* c : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM(c));
        return CDialog::OnInitDialog();
    }
    // The same function runs in both directions, and the exchange object decides whether values go
    // in or out. Each DDV check directly follows the DDX line of its own field, because a failed
    // check puts the focus on the control exchanged last.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kName, m_name);
        DDX_Text(dx, kPort, m_port);
        // Both limits are themselves allowed: 1023 and 65536 are the nearest values refused.
        DDV_MinMaxInt(dx, m_port, 1024, 65535);
        DDX_Check(dx, kCheck, m_hold);
        // Names just the first button of the group; the others are found through the grouping in
        // the template.
        DDX_Radio(dx, kRadioA, m_radio);
        DDX_CBIndex(dx, kCombo, m_colour);
        DDX_LBString(dx, kList, m_listText);
        DDX_Text(dx, kLimit, m_limited);
        DDV_MaxChars(dx, m_limited, 5);
    }
};

TEST(DataExchangeTest, TheControlsShowTheValuesAndOkReadsThemBack)
{
    HeadlessDialogs dialogs;
    // The script is registered before DoModal, since that call does not return until the dialog
    // has closed.
    dialogs.ExpectDialog("Server", [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kName), "irc.example.net");
        EXPECT_EQ(d.Text(kPort), "7000");
        EXPECT_EQ(d.Checked(kCheck), 1);
        EXPECT_EQ(d.Checked(kRadioC), 1);
        EXPECT_EQ(d.Selection(kCombo), 1);
        EXPECT_EQ(d.Selection(kList), 1);
        d.SetText(kName, "irc.other.example");
        d.SetText(kPort, "6667");
        // The box starts checked, so one click clears it and m_hold comes back as 0.
        d.Click(kCheck);
        d.Click(kRadioA);
        d.Select(kCombo, 2);
        d.SelectString(kList, "gamma");
        d.Click(IDOK);
    });
    ServerDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_name, "irc.other.example");
    EXPECT_EQ(dialog.m_port, 6667);
    EXPECT_EQ(dialog.m_hold, 0);
    EXPECT_EQ(dialog.m_radio, 0);
    EXPECT_EQ(dialog.m_colour, 2);
    EXPECT_EQ(dialog.m_listText, "gamma");
}

TEST(DataExchangeTest, BadNumbersKeepTheDialogOpenWithAMessageAndTheFocusOnTheField)
{
    struct Case {
        const char* port;
        const char* message;
    };
    // Trailing characters and a number too large for an int get the same message as text that is
    // no number at all; the range message is kept for numbers that could be read.
    const Case cases[] = {
        {"abc", "Please enter a whole number."},
        {"", "Please enter a whole number."},
        {"12x", "Please enter a whole number."},
        {"99999999999", "Please enter a whole number."},
        {"1023", "Please enter a number between 1024 and 65535."},
        {"65536", "Please enter a number between 1024 and 65535."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // New recorders for each case, so the count of exactly one box below does not include
        // boxes from earlier cases.
        HeadlessBoxes boxes;
        HeadlessDialogs dialogs;
        boxes.ExpectBox(IDOK);
        // Filled in while the dialog is open and compared after DoModal, when the windows
        // themselves are gone.
        HWND focusAfter = nullptr, portEdit = nullptr;
        DWORD selection = 0;
        dialogs.ExpectDialog("Server", [&](DialogDriver& d) {
            d.SetText(kPort, c.port);
            d.Click(IDOK);
            // Still open: the user was told and put back on the field, its text selected.
            focusAfter = GetFocus();
            portEdit = d.Item(kPort);
            selection = DWORD(SendMessage(portEdit, EM_GETSEL, 0, 0));
        });
        // A second script for the same single DoModal call: it enters a valid port so that the
        // dialog can close.
        dialogs.ExpectDialog("Server", [](DialogDriver& d) {
            d.SetText(kPort, "7001");
            d.Click(IDOK);
        });
        ServerDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_port, 7001);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(focusAfter, portEdit);
        // EM_GETSEL packs the start into the low word and the end into the high word. Selected
        // from 0 to the text length means the whole text, so "1023" gives 0 and 4, and the empty
        // case 0 and 0.
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), CString(c.port).GetLength());
    }
}

TEST(DataExchangeTest, MaxCharsLimitsTheEditAndChecksTheValue)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Server", [](DialogDriver& d) {
        EXPECT_EQ(SendMessage(d.Item(kLimit), EM_GETLIMITTEXT, 0, 0), 5);
        d.SetText(kLimit, "abcdefgh");  // the edit takes only five
        EXPECT_EQ(d.Text(kLimit), "abcde");
        d.Click(IDOK);
    });
    ServerDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_limited, "abcde");

    // A value longer than the limit that reached the field from code is refused on OK.
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    dialogs.ExpectDialog("Server", [](DialogDriver& d) {
        // A limit of 0 lifts the five-character limit set when the dialog opened, so eight
        // characters get in and the check on OK has to catch them.
        SendMessage(d.Item(kLimit), EM_LIMITTEXT, 0, 0);
        d.SetText(kLimit, "abcdefgh");
        d.Click(IDOK);
        EXPECT_TRUE(IsWindow(d.Dialog()));
        // Cancel leaves without reading the fields, so the overlong text does not hold the dialog
        // open.
        d.Click(IDCANCEL);
    });
    ServerDialog second;
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.Shown().at(0).text, "Please enter no more than 5 characters.");
}

TEST(DataExchangeTest, ARadioGroupWithNothingCheckedReadsMinusOne)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Server", [](DialogDriver& d) {
        // Clicking can just move the mark from one radio button to another, so the empty group has
        // to be made by message.
        for (UINT id : {kRadioA, kRadioB, kRadioC})
            SendMessage(d.Item(id), BM_SETCHECK, BST_UNCHECKED, 0);
        d.Click(IDOK);
    });
    ServerDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The member started at 2, so -1 must come from the read-back.
    EXPECT_EQ(dialog.m_radio, -1);
}

}  // namespace
