/*
 * Builds the offer dialog from a template held in code and relays its two buttons to the parent
 * window. The template is registered under its id during static initialisation, which lets the
 * constructor name it by number alone.
 */
#include "dcc/DCCQueryDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

// SS_NOPREFIX shows an ampersand in a nick or file name as it is, instead of underlining the next
// letter.
const DialogItemTemplate kItems[] = {
    {"BUTTON", UINT(-1), 4, 2, 192, 58, "File transfer offer", BS_GROUPBOX},
    {"STATIC", UINT(-1), 10, 14, 34, 8, "From", SS_LEFT},
    {"STATIC", CDCCQueryDlg::NickId, 48, 14, 144, 8, "", SS_LEFT | SS_NOPREFIX},
    {"STATIC", UINT(-1), 10, 26, 34, 8, "Filename", SS_LEFT},
    {"STATIC", CDCCQueryDlg::FileNameId, 48, 26, 144, 8, "", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", CDCCQueryDlg::AcceptId, 10, 40, 86, 14, "Accept (new file)", WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", CDCCQueryDlg::DeclineId, 104, 40, 86, 14, "Decline", WS_TABSTOP | BS_PUSHBUTTON},
};

const DialogTemplate kDialog{WS_CHILD | WS_VISIBLE, 0, 0, 0, 200, 64, "", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CDCCQueryDlg::TemplateId, kDialog)};
// Must stay below kResources, as objects in one file are initialised in the order of their
// definition.
const ResourceRegistration kRegistration(kResources);

}  // namespace

CDCCQueryDlg::CDCCQueryDlg() : CDialog(TemplateId) {}

void CDCCQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The texts go to the controls when the dialog is initialised, so both members must be set
    // before Create.
    DDX_Text(dx, FileNameId, m_fileName);
    DDX_Text(dx, NickId, m_nick);
}

void CDCCQueryDlg::SetAcceptText(const CString& text)
{
    if (CWnd* button = GetDlgItem(AcceptId))
        button->SetWindowText(text);
}

void CDCCQueryDlg::EnableAccept(BOOL enable)
{
    if (CWnd* button = GetDlgItem(AcceptId))
        button->EnableWindow(enable);
}

BOOL CDCCQueryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The high word holds the notification code, so other button notifications fall through to the
    // base class.
    if ((id == AcceptId || id == DeclineId) && HIWORD(wParam) == BN_CLICKED) {
        if (CWnd* window = GetParent())
            window->PostMessage(WM_COMMAND, WPARAM(id), 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
