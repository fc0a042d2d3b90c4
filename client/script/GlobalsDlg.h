// CGlobalsDlg: the global variables of one script module - those global to the module and those
// it makes global to the whole system - with their access rights, added, deleted and changed.
#pragma once

#include "ui/Dialog.h"

class ScriptModule;
class VariableDefinitions;

class CGlobalsDlg : public CDialog {
public:
    CGlobalsDlg(ScriptModule& module, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct Side {
        int list, add, del, access;
        bool systemWide;
    };
    static const Side kSides[2];

    // The module, found by its id: a script may reset the modules while the dialog is open,
    // which loads them again from their files. Null once it is gone.
    ScriptModule* Module();
    // The side's table, or null when the module is gone.
    VariableDefinitions* Table(const Side& side);
    void Fill(const Side& side, int select);
    void UpdateButtons(const Side& side);
    void Add(const Side& side);
    void Delete(const Side& side);
    void ChangeAccess(const Side& side);

    unsigned int m_moduleId;
};
