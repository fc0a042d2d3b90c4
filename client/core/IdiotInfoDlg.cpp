/*
 * Shows one ignore entry in a dialog built from a template in code. The static registration makes
 * the template known under its number, which the constructor passes to CDialog. OnInitDialog
 * copies the entry into the controls, and OnOK writes back the hold box alone; Cancel leaves the
 * entry as it was.
 */
#include "core/IdiotInfoDlg.h"

#include "base/Resource.h"
#include "core/IdiotEntry.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"
#include "ui/WinApp.h"

namespace {

constexpr UINT kTemplate = 177;
constexpr int kMasks = 1170;
constexpr int kNicks = 1171;
constexpr int kLastEncounter = 1172;
constexpr int kHold = 1173;
constexpr int kHistory = 1174;
constexpr int kHelp = 9;

// Read-only text can still be selected and copied, and ES_AUTOHSCROLL lets a long list of masks
// scroll sideways.
constexpr DWORD kReadOnlyLine = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;

// The labels share the id -1 because no code addresses them. The history box is multiline and
// needs the CR LF line ends that Idiots writes.
const DialogItemTemplate kItems[] = {
    {"STATIC", UINT(-1), 7, 9, 60, 8, "Current masks:", SS_LEFT},
    {"EDIT", kMasks, 70, 7, 203, 12, "", kReadOnlyLine},
    {"STATIC", UINT(-1), 7, 25, 60, 8, "Nicks used:", SS_LEFT},
    {"EDIT", kNicks, 70, 23, 203, 12, "", kReadOnlyLine},
    {"STATIC", UINT(-1), 7, 41, 60, 8, "Last encounter:", SS_LEFT},
    {"EDIT", kLastEncounter, 70, 39, 203, 12, "", kReadOnlyLine},
    {"BUTTON", kHold, 7, 56, 266, 10, "Hold (keep this info even after a period of disuse)", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"STATIC", UINT(-1), 7, 72, 60, 8, "History:", SS_LEFT},
    {"EDIT", kHistory, 7, 82, 266, 90, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
    {"BUTTON", IDOK, 111, 180, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 167, 180, 50, 14, "Cancel", WS_TABSTOP},
    {"BUTTON", kHelp, 223, 180, 50, 14, "Help", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 280, 201, "Idiot information",
                             "MS Sans Serif", 8, kItems};

// Objects in one file are initialised in order of declaration, so the items and the dialog must
// stand above the registration that uses them.
const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CIdiotInfoDlg, CDialog)
    ON_BN_CLICKED(kHelp, OnHelp)
END_MESSAGE_MAP()

CIdiotInfoDlg::CIdiotInfoDlg(IdiotEntry& entry, CWnd* parent) : CDialog(kTemplate, parent), m_entry(entry) {}

// The entry is held by reference and has to outlive the dialog.
BOOL CIdiotInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kMasks, m_entry.MasksText());
    SetDlgItemText(kNicks, m_entry.NicksText());
    SetDlgItemText(kLastEncounter, m_entry.LastEncounterText());
    SetDlgItemText(kHistory, m_entry.m_history);
    CheckDlgButton(kHold, m_entry.m_hold ? 1 : 0);
    return TRUE;
}

void CIdiotInfoDlg::OnOK()
{
    const int hold = IsDlgButtonChecked(kHold) ? 1 : 0;
    // Both sides are reduced to 0 or 1, so a stored hold of 2 with the box still checked is no
    // change. A real change sets m_modified, without which Idiots::Save could skip it.
    if (hold != (m_entry.m_hold ? 1 : 0)) {
        m_entry.m_hold = hold;
        m_entry.m_modified = 1;
    }
    CDialog::OnOK();
}

void CIdiotInfoDlg::OnHelp()
{
    // The help topic follows from the template number: 0x20000 + 177 is 131249.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x20000 + kTemplate);
}
