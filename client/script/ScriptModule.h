// ScriptModule: the unit in which scripts are installed, saved and shared - a
// named bundle of functions, variable tables, menu items and reactions, kept
// in one module file.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "script/ScriptFunction.h"
#include "script/VariableDefinitions.h"

#include <memory>
#include <vector>

class CFile;
class COutputBuffer;
class CVariable;

class ScriptModule {
public:
    // A new module "User" with a fresh random id.
    ScriptModule();
    ScriptModule(const ScriptModule&) = delete;
    ScriptModule& operator=(const ScriptModule&) = delete;

    unsigned int GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    const CString& GetAuthor() const { return m_author; }
    const CString& GetCopyright() const { return m_copyright; }
    void SetName(const CString& text);
    void SetAuthor(const CString& text);
    void SetCopyright(const CString& text);

    VariableDefinitions* GetModuleVariables() { return &m_moduleVariables; }
    VariableDefinitions* GetGlobalVariables() { return &m_globalVariables; }

    int GetFunctionCount() const { return int(m_functions.size()); }
    // Exactly that name (case-sensitive), or -1.
    int FindFunction(const CString& name) const;
    // Null for a negative index; past the end is a bug report and null.
    ScriptFunction* GetFunction(int index);
    ScriptFunction* AddFunction(const CString& name);
    void RemoveFunction(int index);
    // Runs the first function whose name matches without regard to case;
    // false when there is none.
    bool CallFunctionByName(const CString& name, CVariable* arguments, const CString& channel, const CString& nick,
                            COutputBuffer* output, CVariable* result);

    BOOL IsFixed() const { return m_fixed != 0; }
    void SetFixed(int fixed) { m_fixed = fixed; }
    BOOL IsChanged() const;

private:
    // Module ids 0 to 2 name the places of local, module-wide and system
    // variables, so a module never has one of them.
    static unsigned int NewId();

    unsigned int m_id;
    CString m_name;
    CString m_author;
    CString m_copyright;
    VariableDefinitions m_moduleVariables;
    VariableDefinitions m_globalVariables;
    // Owned one by one: a running function stays where it is while others are added.
    std::vector<std::unique_ptr<ScriptFunction>> m_functions;
    int m_fixed = 0;
    int m_changed = 1;
};
