/*
 * Supplies the layout and the behaviour for dialogs that ask for one name: the two free functions
 * build the controls and the frame around them, and the class ties its single edit to m_name.
 */
#include "dialogs/NameEntryDlg.h"

#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr int kName = 1075;

}  // namespace

std::array<DialogItemTemplate, 5> NameEntryItems(const char* prompt, const char* hint)
{
    return {{
        {"STATIC", 0xFFFF, 7, 7, 176, 9, prompt, SS_LEFT},
        {"EDIT", kName, 7, 19, 176, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {"STATIC", 0xFFFF, 7, 35, 176, 18, hint, SS_LEFT},
        {"BUTTON", IDOK, 77, 58, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {"BUTTON", IDCANCEL, 133, 58, 50, 14, "Cancel", WS_TABSTOP},
    }};
}

DialogTemplate NameEntryTemplate(const char* caption, std::span<const DialogItemTemplate> items)
{
    // The lowest buttons end at 58 + 14 = 72, so a height of 79 leaves a margin of 7 units.
    return DialogTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 190, 79, caption,
                          "MS Sans Serif", 8, items};
}

CNameEntryDlg::CNameEntryDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CNameEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(kName));
    // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
    return FALSE;
}

void CNameEntryDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kName, m_name);
}
