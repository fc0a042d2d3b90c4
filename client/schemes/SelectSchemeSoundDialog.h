// CSelectSchemeSoundDialog: picks one of the scheme's sounds (by name) for a
// hot spot's mouse-over, down or up slot.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

#include <vector>

class CSelectSchemeSoundDialog : public CDialog {
public:
    enum { IDD = 220, SoundList = 1326 };

    CSelectSchemeSoundDialog(std::vector<CString> names, CWnd* parent);

    // The name chosen, after IDOK.
    CString m_chosen;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_names;
};
