/*
 * Builds a small dialog in code, lists the names handed to the constructor and leaves the picked
 * one in m_chosen. OK follows the selection: it starts disabled, OnSelChange enables it and OnOK
 * checks once more before closing.
 */
#include "schemes/SelectSchemeSoundDialog.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"
#include "ui/Static.h"

namespace {

// LBS_NOTIFY is what makes the list send LBN_SELCHANGE; without it OK would stay disabled. There
// is no LBS_SORT, so names keep the order in which they were passed.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 6, 212, 36,
     "You can only choose from sounds that are present in the scheme. To add more sounds to the scheme, cancel "
     "this dialog box and go to the Sounds page of the Scheme dialog.",
     SS_LEFT | SS_NOPREFIX},
    {"LISTBOX", CSelectSchemeSoundDialog::SoundList, 8, 46, 212, 90,
     "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
    {"BUTTON", IDOK, 114, 142, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 170, 142, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 228, 162, "Choose sound",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CSelectSchemeSoundDialog::IDD, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CSelectSchemeSoundDialog, CDialog)
    ON_LBN_SELCHANGE(SoundList, OnSelChange)
END_MESSAGE_MAP()

CSelectSchemeSoundDialog::CSelectSchemeSoundDialog(std::vector<CString> names, CWnd* parent)
    : CDialog(IDD, parent), m_names(std::move(names))
{
}

BOOL CSelectSchemeSoundDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(SoundList));
    for (const CString& name : m_names)
        list->AddString(name);
    // Nothing is selected yet, so there is nothing to confirm.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void CSelectSchemeSoundDialog::OnSelChange()
{
    GetDlgItem(IDOK)->EnableWindow(static_cast<CListBox*>(GetDlgItem(SoundList))->GetCurSel() >= 0);
}

void CSelectSchemeSoundDialog::OnOK()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(SoundList));
    const int line = list->GetCurSel();
    // Without a selection the dialog stays open and m_chosen is left alone.
    if (line < 0)
        return;
    // The text is fetched before CDialog::OnOK ends the dialog, because callers read m_chosen when
    // the list box is gone.
    list->GetText(line, m_chosen);
    CDialog::OnOK();
}
