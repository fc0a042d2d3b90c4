// CMoveFunctionDlg: moves functions between one module and the "User" module, one at a time,
// each way.
#pragma once

#include "ui/Dialog.h"

class ScriptModule;

class CMoveFunctionDlg : public CDialog {
public:
    CMoveFunctionDlg(ScriptModule* module, ScriptModule* user, CWnd* parent = nullptr);

    // Moves function `index` of `from` to the end of `to`. A function of that name in `to`
    // (any capitals: calls find functions without regard to case) refuses the move, and so do a
    // script that is running and a compiled function without source; the user is told why. A
    // compiled function is compiled again for `to`, or left uncompiled with a box saying why.
    // True when the function moved.
    static bool Move(ScriptModule& from, int index, ScriptModule& to, CWnd* owner);

protected:
    BOOL OnInitDialog() override;
    void OnToModule();
    void OnToUser();
    void OnSelChange();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    // The two modules, found by id each time: a script may reset the modules while the dialog
    // is open, which loads them again from their files. Null once gone.
    ScriptModule* Module() const;
    ScriptModule* User() const;

    unsigned int m_moduleId = 0;
    unsigned int m_userId = 0;
};
