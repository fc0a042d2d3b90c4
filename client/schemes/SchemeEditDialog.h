// CSchemeEditDialog: asked before editing a scheme that many windows share:
// make a copy for this window, start from a blank scheme, or edit the shared one.
#pragma once

#include "ui/Dialog.h"

class CSchemeEditDialog : public CDialog {
public:
    enum { IDD = 221, NewCopy = 0, Blank = 1, Existing = 2 };

    explicit CSchemeEditDialog(CWnd* parent = nullptr);

    int m_choice = NewCopy;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
