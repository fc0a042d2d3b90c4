/*
 * Registers the template of a nickname dialog and checks the entry before the dialog may close.
 * OnOK copies both edits to the members, tests the nickname and either reports the problem and
 * stays open or ends with IDOK. The password is handed over unchecked, so an empty one is
 * accepted.
 */
#include "dialogs/NickChangeDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

namespace {

// kBadCharacterText in the header spells out the same list for the user, so the two must change
// together.
constexpr char kNickCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789{}[]`-_";

using D = CNickChangeDlg;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 9, 40, 9, "Nickname:", SS_LEFT},
    {"EDIT", D::kNickname, 60, 7, 120, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 7, 26, 180, 9, "Enter ONLY if you already registered the nickname:", SS_LEFT},
    {"STATIC", 0xFFFF, 7, 40, 40, 9, "Password:", SS_LEFT},
    {"EDIT", D::kPassword, 60, 38, 120, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD},
    {"BUTTON", IDOK, 7, 58, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 68, 58, 50, 14, "Cancel", WS_TABSTOP | BS_PUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 190, 80, "Change nickname",
                             "MS Sans Serif", 8, kItems};

// These objects build on each other from kItems down to kRegistration, so their order in the file
// must stay.
const ResourceEntry kResources[] = {DialogResource(CNickChangeDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CNickChangeDlg::CNickChangeDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

int CNickChangeDlg::FirstBadCharacter(const CString& nick)
{
    const std::string& text = nick.str();
    // The position counts from 0: "ab c" gives 2. An empty nick gives -1, which is why OnOK tests
    // for emptiness separately.
    const size_t at = text.find_first_not_of(kNickCharacters);
    return at == std::string::npos ? -1 : int(at);
}

BOOL CNickChangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The length is limited only here, while typing; OnOK does not measure it again.
    static_cast<CEdit*>(GetDlgItem(kNickname))->LimitText(kMaxNickname);
    GetDlgItem(kNickname)->SetFocus();
    return FALSE;
}

void CNickChangeDlg::OnOK()
{
    GetDlgItemText(kNickname, m_nickname);
    GetDlgItemText(kPassword, m_password);
    const char* problem = nullptr;
    if (m_nickname.IsEmpty())
        problem = "You must enter a nickname. If you decide not to change the nickname, click Cancel instead of OK.";
    else if (FirstBadCharacter(m_nickname) >= 0)
        problem = kBadCharacterText;
    if (problem) {
        MessageBox(problem, "Nickname error", MB_OK | MB_ICONSTOP);
        // The dialog may have gone with its owner while the box was up.
        if (::IsWindow(m_hWnd))
            GetDlgItem(kNickname)->SetFocus();
        return;
    }
    EndDialog(IDOK);
}
