// CIdiotInfoDlg: "Idiot information", everything the ignore list knows of one person. Only the
// hold box can be changed.
#pragma once

#include "ui/Dialog.h"

class IdiotEntry;

class CIdiotInfoDlg : public CDialog {
public:
    CIdiotInfoDlg(IdiotEntry& entry, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    IdiotEntry& m_entry;
};
