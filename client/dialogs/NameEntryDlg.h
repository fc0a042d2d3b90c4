// CNameEntryDlg: the base of the small dialogs that ask for one name in edit 1075 (a new
// script function or variable). The caller runs it modally and reads m_name after IDOK.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"

#include <array>

// The layout they share: a prompt above the name, a hint below it, OK and Cancel.
std::array<DialogItemTemplate, 5> NameEntryItems(const char* prompt, const char* hint);
DialogTemplate NameEntryTemplate(const char* caption, std::span<const DialogItemTemplate> items);

class CNameEntryDlg : public CDialog {
public:
    CString m_name;

protected:
    CNameEntryDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
