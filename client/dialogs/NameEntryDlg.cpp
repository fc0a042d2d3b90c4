#include "dialogs/NameEntryDlg.h"

#include "ui/DataExchange.h"

namespace {

constexpr int kName = 1075;

}  // namespace

CNameEntryDlg::CNameEntryDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CNameEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(kName));
    return FALSE;
}

void CNameEntryDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kName, m_name);
}
