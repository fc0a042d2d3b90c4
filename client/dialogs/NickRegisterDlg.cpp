/*
 * Asks for a new password in a modal dialog and closes with IDOK only when the text passes OnOK's
 * two tests. OnInitDialog caps the length, so a typed password that is accepted has 7 to 100
 * characters and no space.
 */
#include "dialogs/NickRegisterDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

namespace {

// Inclusive: six characters are refused, seven pass. The refusal text in OnOK spells out the
// number, so change both together.
constexpr int kShortest = 7;

using D = CNickRegisterDlg;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 9, 40, 9, "Password:", SS_LEFT},
    {"EDIT", D::kPassword, 50, 7, 130, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD},
    {"BUTTON", IDOK, 7, 28, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 68, 28, 50, 14, "Cancel", WS_TABSTOP | BS_PUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 190, 50,
                             "Setting a nickname password", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CNickRegisterDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CNickRegisterDlg::CNickRegisterDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CNickRegisterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    static_cast<CEdit*>(GetDlgItem(kPassword))->LimitText(kMaxPassword);
    GetDlgItem(kPassword)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // control.
    return FALSE;
}

void CNickRegisterDlg::OnOK()
{
    // m_password is filled before the tests, so after a Cancel it can still hold a refused entry;
    // read it after IDOK alone.
    GetDlgItemText(kPassword, m_password);
    const char* problem = nullptr;
    if (m_password.Find(' ') >= 0)
        problem = "Passwords can include most characters, but not spaces.";
    else if (m_password.GetLength() < kShortest)
        problem = "For reasonable security, your password should include at least 7 characters.";
    if (problem) {
        MessageBox(problem, "Invalid password", MB_OK | MB_ICONSTOP);
        // The dialog may have gone with its owner while the box was up.
        if (::IsWindow(m_hWnd))
            GetDlgItem(kPassword)->SetFocus();
        return;
    }
    EndDialog(IDOK);
}
