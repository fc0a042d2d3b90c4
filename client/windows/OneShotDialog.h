// COneShotDialog: a tip shown the first times the user meets a feature, with a check box
// "Don't show this again". A tip confirmed with the box checked never shows again; while one
// tip is on screen, another is skipped. Callers go on the same way whether it showed or not.
#pragma once

#include "ui/Dialog.h"

class COneShotDialog : public CDialog {
public:
    // The tip's text is string tip of the string table.
    COneShotDialog(UINT tip, CWnd* parent);

    // IDOK at once, without showing anything, when the tip was dismissed before or another tip
    // is on screen; otherwise the dialog's result.
    INT_PTR DoModal() override;

    // The profile section that remembers dismissed tips.
    static const char* const kSection;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    CString m_text;
    UINT m_tip;
    int m_dismissed;
};
