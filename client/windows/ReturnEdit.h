// CReturnEdit: a dialog's edit that hands Enter to its parent (a WM_CHAR 13 with the repeat count
// and flags) instead of pressing the dialog's default button.
#pragma once

#include "ui/Edit.h"

class CReturnEdit : public CEdit {
public:
    // Asks the dialog for Return, which it would otherwise take for its default button.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()
};
