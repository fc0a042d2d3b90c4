// CNickRegisterDlg: asks for a new NickServ password of at least seven characters without
// blanks; the caller reads it after OK.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CNickRegisterDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 152;
    enum : int { kPassword = 1113 };
    static constexpr int kMaxPassword = 100;

    explicit CNickRegisterDlg(CWnd* parent = nullptr);

    CString m_password;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
