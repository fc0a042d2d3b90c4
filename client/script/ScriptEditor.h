// CScriptEditor: the scripting window's page for the functions of a module: choose a module and
// one of its functions, edit its source and local variables, open the module's global
// variables, and compile. Edited text is stored into the function whenever the user moves
// away from it; leaving it uncompiled is asked about.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CComboBox;
class CEdit;
class CListBox;
class ScriptFunction;
class ScriptModule;

class CScriptEditor : public CPropertyPage {
public:
    CScriptEditor();

    // Selects module number `module` of the module list and its function of exactly that name.
    void ShowFunction(int module, const CString& function);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    void OnModuleChange();
    void OnFunctionChange();
    void OnAddFunction();
    void OnDeleteFunction();
    void OnAddVariable();
    void OnDeleteVariable();
    void OnVariableSelect();
    void OnGlobals();
    void OnSourceChange();
    void OnCompile();
    void OnDestroy();
    LRESULT OnShowTip(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& ModuleCombo();
    CComboBox& FunctionCombo();
    CListBox& VariableList();
    CEdit& SourceEdit();
    ScriptModule* Module();
    ScriptFunction* Function();

    // Gives edited text to the function shown; true when there was any.
    bool StoreSource();
    // The function's text or variables changed since it was last stored: compiling is offered.
    void MarkModified();
    // True when the user keeps going after being told the text is not compiled.
    bool MayLeaveUncompiled(const char* what);
    // The module combo's choice taken after asking about uncompiled text; false when the user
    // kept the module and function shown.
    bool ChangeModule();
    // The module combo's choice taken: its functions listed, none chosen.
    void ModuleChanged();
    // The function combo's choice shown.
    void LoadFunction();
    void SetSource(const CString& text);
    void FillVariables(ScriptFunction& function);
    void Enable(int id, bool enable);

    CString m_moduleName;
    CString m_functionName;
    bool m_modified = false;
    // Text set by the page, not typed.
    bool m_settingText = false;
};
