// CHelpTypeDialog: the help chooser that the control bar's help button opens: one of eleven
// "Show Me" topics, the help's contents, the tutorial in the browser, or the program's own
// page (which ships with the help).
#pragma once

#include "ui/Dialog.h"

class CHelpTypeDialog : public CDialog {
public:
    explicit CHelpTypeDialog(CWnd* parent = nullptr);

    // The "Show Me" topics, in list order; topic i opens help context 1000 + i.
    static const char kTopics[11][40];

    // 0 "Show Me...", 1 help contents, 2 tutorial, 3 web page.
    int m_choice = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnListSelChange();
    void OnShowMe();

    DECLARE_MESSAGE_MAP()
};
