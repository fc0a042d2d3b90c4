// CNameEntryDlg: the base of the small dialogs that ask for one name in edit 1075 (a new
// script function or variable). The caller runs it modally and reads m_name after IDOK.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CNameEntryDlg : public CDialog {
public:
    CString m_name;

protected:
    CNameEntryDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
