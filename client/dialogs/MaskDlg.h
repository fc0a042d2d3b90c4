// CMaskDlg: the common part of the small dialogs that ask for a "nickname!username@host" mask and
// one more text (the add-friend and add-idiot dialogs): OK keeps the dialog open, with a box and
// the keys back in the mask, while the mask lacks its three parts.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"

#include <array>

class CMaskDlg : public CDialog {
public:
    enum : int { kMask = 1155, kOther = 1156 };

    CString m_mask;
    CString m_other;

    // The controls of such a dialog, the second text under its label.
    static std::array<DialogItemTemplate, 7> Items(const char* otherLabel);

protected:
    CMaskDlg(UINT templateId, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
