// CAddFiletypeDlg: asks for the pattern of a new file-type rule ("*.jpg" and the like).
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CAddFiletypeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 163;
    static constexpr int kPattern = 1140;

    explicit CAddFiletypeDlg(CWnd* parent = nullptr);

    CString m_pattern;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
