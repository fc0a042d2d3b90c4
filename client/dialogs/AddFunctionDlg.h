// CAddFunctionDlg: asks for the name of a new script function, without type letters.
#pragma once

#include "dialogs/NameEntryDlg.h"

class CAddFunctionDlg : public CNameEntryDlg {
public:
    explicit CAddFunctionDlg(CWnd* parent = nullptr);
};
