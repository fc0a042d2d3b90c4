// CReturnEdit: a dialog's edit that hands Enter to its parent (a WM_CHAR 13 with the repeat count
// and flags) instead of pressing the dialog's default button.
#pragma once

#include "ui/Edit.h"

class CReturnEdit : public CEdit {
protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    LRESULT OnGetDlgCode(WPARAM key, LPARAM message);

    DECLARE_MESSAGE_MAP()
};
