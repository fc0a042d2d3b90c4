// CScriptAliases: the scripting window's page for aliases: a new command word that runs a few
// command lines. An alias is an ordinary function of a module whose source the page writes
// (marked by a comment on its first line) and compiles; only such functions are listed.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CComboBox;
class ScriptFunction;
class ScriptModule;

class CScriptAliases : public CPropertyPage {
public:
    CScriptAliases();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The function source for an alias: its marker, a head declaring sA1 to sAk for the
    // highest argument %sAk% the lines use (one digit, 1 to 9), and the lines as the body.
    static CString MakeSource(const CString& name, const CString& lines, int& arguments);
    // The command lines of an alias's source: from the line after the first "{" to the last "}".
    static CString LinesOf(const CString& source);
    // Whether a function's source is one the page wrote.
    static bool IsAlias(const CString& source);

protected:
    void OnModuleChange();
    void OnAliasChange();
    void OnAliasKillFocus();
    void OnLinesSetFocus();
    void OnLinesChange();
    void OnSet();
    LRESULT OnCheckName(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& ModuleCombo();
    CComboBox& AliasCombo();
    ScriptModule* Module();
    CString AliasName();
    void SetAliasName(const CString& name);
    bool HasUnsetChanges();
    // True when the user agrees to lose what was typed since the last Set.
    bool MayDropChanges(const char* switchingTo);
    void ModuleChosen();
    // The module's alias of that name, the one in exactly those capitals first, then in any.
    ScriptFunction* FindAlias(const CString& name);
    void Load(const CString& name);
    void SetLines(const CString& text);
    // Checks the typed name; a bad one is shown in a box and takes the focus back.
    bool CheckName(const CString& name);

    CString m_moduleName;
    // The alias that the lines in the edit are for: loaded, set, or a new name typed for them
    // (empty: none).
    CString m_loaded;
    bool m_settingText = false;
    bool m_checkPosted = false;
};
