/*
 * Runs the form for a new server entry, copying between the controls and the members and refusing
 * to close on input that fails a check. OnOK has DoDataExchange read the fields, then tests the
 * address and the description in turn. The first failure shows a box, puts the focus back in its
 * field and leaves the dialog open.
 */
#include "dialogs/AddServerDlg.h"

#include "base/Resource.h"
#include "dialogs/ServerList.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

namespace {

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 9, 60, 9, "Description:", SS_LEFT},
    {"EDIT", CAddServerDlg::kDescription, 70, 7, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 7, 27, 60, 9, "Server address:", SS_LEFT},
    {"EDIT", CAddServerDlg::kServer, 70, 25, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 7, 45, 60, 9, "Port:", SS_LEFT},
    {"EDIT", CAddServerDlg::kPort, 70, 43, 40, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER},
    {"BUTTON", IDOK, 114, 64, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 170, 64, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 227, 85, "Add server",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CAddServerDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddServerDlg::CAddServerDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CAddServerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(kDescription));
    // FALSE keeps the focus set above; TRUE would let Windows give it to the default control.
    return FALSE;
}

void CAddServerDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kDescription, m_description);
    DDX_Text(dx, kPort, m_port);
    // Follows the exchange that fills m_port, so it tests the number just typed: 1023 fails, 1024
    // and 65535 pass.
    DDV_MinMaxInt(dx, m_port, 1024, 65535);
    DDX_Text(dx, kServer, m_server);
}

void CAddServerDlg::OnOK()
{
    // The checks below read the members, not the controls, so the fields must be copied first.
    if (!UpdateData(TRUE))
        return;
    if (!ServerList::IsValidHost(m_server)) {
        MessageBox("You must enter a valid server name.\n\nServer names cannot include spaces or unusual characters. "
                   "A typical server-name would be irc.libera.chat",
                   "Invalid server name", MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kServer));
        return;
    }
    // A "/" in the description would be read back as the end of the name.
    if (!ServerList::IsValidName(m_description)) {
        MessageBox("You must enter a description of up to 255 characters without \"/\".", "Invalid description",
                   MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kDescription));
        return;
    }
    EndDialog(IDOK);
}
