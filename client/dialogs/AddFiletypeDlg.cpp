/*
 * Asks for a file type pattern in a small dialog whose layout is built in code. Static objects
 * register the template under the id that the constructor passes to CDialog, and the data exchange
 * ties the edit field to m_pattern.
 */
#include "dialogs/AddFiletypeDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 7, 180, 18, "Enter the file type, with * wildcards (for instance *.jpg):", SS_LEFT},
    {"EDIT", CAddFiletypeDlg::kPattern, 7, 28, 180, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 81, 48, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 137, 48, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 194, 69, "Add filetype",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CAddFiletypeDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddFiletypeDlg::CAddFiletypeDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CAddFiletypeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(kPattern));
    // FALSE keeps the focus just set; TRUE would let Windows choose the control.
    return FALSE;
}

void CAddFiletypeDlg::DoDataExchange(CDataExchange* dx)
{
    // Works both ways: dx decides whether the field is filled or read.
    DDX_Text(dx, kPattern, m_pattern);
}
