// CTipOfTheDayDlg: the tip shown at start-up, the next of twenty each time ("Misc", "Tip of the
// Day": the number of the next tip, 0 when the user wants no more). A stored number outside the
// table counts as the first tip.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CTipOfTheDayDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 222;
    enum : int { kText = 1329, kNoMore = 1328, kOk = 1330 };
    static constexpr int kTips = 20;
    static constexpr const char* kSection = "Misc";
    static constexpr const char* kEntry = "Tip of the Day";

    explicit CTipOfTheDayDlg(CWnd* parent = nullptr);

    // Shows the next tip modally unless the user turned tips off; false when nothing was shown.
    static bool ShowNext(CWnd* parent);
    // Tip n (1 to 20), lines separated by CR LF.
    static CString Tip(int n);

    int m_noMore = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOkButton();
    void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
};
