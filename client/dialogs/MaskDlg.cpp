#include "dialogs/MaskDlg.h"

#include "core/Utilities.h"
#include "ui/DataExchange.h"
#include "ui/MessageBox.h"

CMaskDlg::CMaskDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CMaskDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kMask, m_mask);
    DDX_Text(dx, kOther, m_other);
}

void CMaskDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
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
