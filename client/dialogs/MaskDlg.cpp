/*
 * Lays out and runs a two-field dialog whose first text must be an IRC mask. DoDataExchange ties
 * each edit to a member, and OnOK moves the typed text across before it checks the mask. The owner
 * can therefore read both members after the dialog has ended with IDOK.
 */
#include "dialogs/MaskDlg.h"

#include "core/Utilities.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

std::array<DialogItemTemplate, 7> CMaskDlg::Items(const char* otherLabel)
{
    return {{
        {"STATIC", 0xFFFF, 7, 9, 60, 9, "Mask:", SS_LEFT},
        {"EDIT", kMask, 70, 7, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {"STATIC", 0xFFFF, 70, 21, 150, 9, "(nickname!username@host, * for any)", SS_LEFT},
        {"STATIC", 0xFFFF, 7, 37, 60, 9, otherLabel, SS_LEFT},
        {"EDIT", kOther, 70, 35, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {"BUTTON", IDOK, 114, 56, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {"BUTTON", IDCANCEL, 170, 56, 50, 14, "Cancel", WS_TABSTOP},
    }};
}

CMaskDlg::CMaskDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CMaskDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kMask, m_mask);
    DDX_Text(dx, kOther, m_other);
}

void CMaskDlg::OnOK()
{
    // TRUE copies from the edits to the members; when that fails, the dialog stays open and
    // nothing is checked.
    if (!UpdateData(TRUE))
        return;
    // Only the mask is checked here; the other text passes as typed, even when empty.
    if (!IsValidMask(m_mask)) {
        MessageBox("The mask you specified is incorrect. Masks must contain three parts; a nickname, a username, and a "
                   "host. The format is nickname!username@host. You can use * wildcards anywhere in the mask.",
                   "Bad mask", MB_OK | MB_ICONSTOP);
        // After the box, which takes the keys while it is shown.
        GotoDlgCtrl(GetDlgItem(kMask));
        return;
    }
    EndDialog(IDOK);
}
