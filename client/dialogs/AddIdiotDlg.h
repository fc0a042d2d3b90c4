// CAddIdiotDlg: asks for somebody to ignore: the mask that picks the person out and a brief reason (m_other: the reason).
#pragma once

#include "dialogs/MaskDlg.h"

class CAddIdiotDlg : public CMaskDlg {
public:
    static constexpr UINT kTemplate = 176;

    explicit CAddIdiotDlg(CWnd* parent = nullptr);
};
