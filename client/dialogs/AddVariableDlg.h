// CAddVariableDlg: asks for the name of a new script variable, with its type letters
// ("iNumber").
#pragma once

#include "dialogs/NameEntryDlg.h"

class CAddVariableDlg : public CNameEntryDlg {
public:
    explicit CAddVariableDlg(CWnd* parent = nullptr);
};
