// ScriptContext: where the names of one script function resolve - its local
// variables, its module's module-wide variables, the system variables and the
// globals of every installed module. Compiled code keeps only (place, index),
// so a variable or module removed after compiling is reported when it runs.
#pragma once

#include "base/String.h"

#include <vector>

class CVariable;
class VariableDefinitions;

// Variable places; any other place is the id of the module owning a global.
enum VariablePlace {
    placeLocal = 0,
    placeModule = 1,
    placeSystem = 2,
};

// One installed module's global variables, for name lookups.
struct ModuleGlobals {
    int moduleId;
    VariableDefinitions* globals;
};

class ScriptContext {
public:
    // Any table may be null; an empty function name names no function. The
    // command processor's context has id 0 and neither table.
    ScriptContext(int moduleId, VariableDefinitions* moduleVariables, const CString& functionName,
                  VariableDefinitions* locals);

    // index -1 when the name is unknown.
    void FindVariable(const CString& name, int& place, int& index) const;
    // The variable and its access right (0 read-only, 1 writable within its
    // module, 2 writable from anywhere). Throws the script-error text as a
    // CString when the variable or its module has gone since compiling.
    CVariable* GetVariable(int place, int index, int* access) const;

    // The table that holds the variables of a local or module-wide place; null for any other.
    VariableDefinitions* TableOf(int place) const
    {
        return place == placeLocal ? m_locals : place == placeModule ? m_moduleVariables : nullptr;
    }

    // The name of the variable at (place, index), or "" when it has gone.
    CString GetVariableName(int place, int index) const;

    // Whether word is this function's own name behind a prefix without capitals.
    bool IsFunction(const CString& word) const;

    // The installed modules' globals in the module manager's order (the
    // module manager keeps this list).
    static std::vector<ModuleGlobals>& InstalledGlobals();

private:
    int m_moduleId;
    VariableDefinitions* m_moduleVariables;
    CString m_functionName;
    VariableDefinitions* m_locals;
};
