// CStringRequestDlg: the one-line text request: a caller's caption and prompt, an edit for the
// answer, OK and Cancel. The caller runs it modally and reads m_answer after IDOK.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CStringRequestDlg : public CDialog {
public:
    // initial: the answer the edit starts with (null: empty).
    CStringRequestDlg(const CString& caption, const CString& prompt, CWnd* parent = nullptr,
                      const char* initial = nullptr);

    CString m_answer;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString m_caption;
    CString m_prompt;
};
