#include "dialogs/Welcome2.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "dialogs/NickChangeDlg.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/PropertySheet.h"
#include "ui/Static.h"

namespace {

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 244, 36,
     "Everybody on IRC has a nickname. Choose yours: letters, digits and a few signs such as - and _, no blanks.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 52, 60, 9, "Nickname:", SS_LEFT},
    {"EDIT", CWelcome2::kNickname, 70, 50, 120, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 150, "Initial configuration", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CWelcome2::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CWelcome2::CWelcome2() : CPropertyPage(kTemplate) {}

BOOL CWelcome2::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    if (CPropertySheet* sheet = GetSheet()) {
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        // The keys go to the nickname, which is what the page asks for, even when Next (which
        // keeps the focus while the pages change) brought the user here. Posted: the sheet
        // places the focus once the page shows.
        if (CWnd* field = GetDlgItem(kNickname))
            sheet->PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field->m_hWnd), TRUE);
    }
    return TRUE;
}

void CWelcome2::DoDataExchange(CDataExchange* dx)
{
    if (!g_state.userPrefs)
        return;
    DDX_Text(dx, kNickname, g_state.userPrefs->m_Nickname[0]);
    DDV_MaxChars(dx, g_state.userPrefs->m_Nickname[0], kMaxNickname);
}

LRESULT CWelcome2::OnWizardNext()
{
    // A blank or an unusual sign makes the server refuse the nickname, and the first connection
    // would end in its "Syntax error".
    CString nickname;
    GetDlgItemText(kNickname, nickname);
    // Left empty, the wizard comes again at the next start.
    if (CNickChangeDlg::FirstBadCharacter(nickname) >= 0) {
        MessageBox(CNickChangeDlg::kBadCharacterText, "Nickname error", MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kNickname));
        return -1;
    }
    return CPropertyPage::OnWizardNext();
}
