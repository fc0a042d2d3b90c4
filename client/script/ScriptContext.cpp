/*
 * Resolves a script function's variables in two steps: FindVariable turns a name into a place and
 * an index, and GetVariable turns that pair into the value and its access. The place is one of the
 * constants for the local, module and system tables, or else the id of an installed module. An
 * entry can vanish between the two steps, so GetVariable checks again and throws a CString when it
 * is gone.
 */
#include "script/ScriptContext.h"

#include "script/SystemVariables.h"
#include "script/VariableDefinitions.h"

ScriptContext::ScriptContext(int moduleId, VariableDefinitions* moduleVariables, const CString& functionName,
                             VariableDefinitions* locals)
    : m_moduleId(moduleId), m_moduleVariables(moduleVariables), m_functionName(functionName), m_locals(locals)
{
}

std::vector<ModuleGlobals>& ScriptContext::InstalledGlobals()
{
    static std::vector<ModuleGlobals> modules;
    return modules;
}

// The order decides which variable hides another: locals come first, then system variables, the
// module's own, and the globals of installed modules. When nothing matches, index is -1 and place
// is left as it was, so callers must test index first.
void ScriptContext::FindVariable(const CString& name, int& place, int& index) const
{
    index = -1;
    if (m_locals && m_locals->FindName(name) >= 0) {
        place = placeLocal;
        index = m_locals->GetIdByName(name);
        return;
    }
    if (g_systemVariables) {
        int n = g_systemVariables->FindIndex(name);
        if (n > 0) {
            place = placeSystem;
            index = n;
            return;
        }
    }
    if (m_moduleVariables && m_moduleVariables->FindName(name) >= 0) {
        place = placeModule;
        index = m_moduleVariables->GetIdByName(name);
        return;
    }
    // The last module in the list that has the name wins.
    for (const ModuleGlobals& m : InstalledGlobals()) {
        if (m.globals && m.globals->FindName(name) >= 0) {
            place = m.moduleId;
            index = m.globals->GetIdByName(name);
        }
    }
}

// A global of module 7 marked accessModule comes back as accessAny to code of module 7 and as
// accessReadOnly to code of module 9. That step reads through access, so the pointer must not be
// null.
CVariable* ScriptContext::GetVariable(int place, int index, int* access) const
{
    CVariable* value = nullptr;
    switch (place) {
    case placeLocal:
        if (!m_locals || !m_locals->GetById(index, &value, access))
            throw CString("A required local variable for this function has been deleted.");
        return value;
    case placeModule:
        if (!m_moduleVariables || !m_moduleVariables->GetById(index, &value, access))
            throw CString("A required module-wide variable for this function has been deleted.");
        return value;
    case placeSystem:
        if (!g_systemVariables || !g_systemVariables->GetVariable(index, &value, access))
            throw CString("A required system variable for this function doesn't exist.");
        return value;
    default:
        break;
    }
    for (const ModuleGlobals& m : InstalledGlobals()) {
        if (m.moduleId != place)
            continue;
        if (!m.globals || !m.globals->GetById(index, &value, access))
            throw CString("A required global variable for this script function has been deleted.");
        // "Writable within its own module" means read-only to every other module.
        if (*access == accessModule)
            *access = m.moduleId == m_moduleId ? accessAny : accessReadOnly;
        return value;
    }
    throw CString("A module containing a required global variable for this script function has been removed from "
                  "the system.");
}

// Unlike GetVariable this does not throw: a missing table or id gives an empty string.
CString ScriptContext::GetVariableName(int place, int index) const
{
    const VariableDefinitions* table = nullptr;
    switch (place) {
    case placeLocal: table = m_locals; break;
    case placeModule: table = m_moduleVariables; break;
    case placeSystem: return g_systemVariables ? g_systemVariables->GetName(index) : CString();
    default:
        for (const ModuleGlobals& m : InstalledGlobals()) {
            if (m.moduleId == place)
                table = m.globals;
        }
        break;
    }
    const int i = table ? table->FindId(index) : -1;
    return i >= 0 ? table->GetName(i) : CString();
}

// Skips everything before the first capital A to Z and compares the rest, case included, with the
// function's name. For Greet, the word sGreet matches, sMyGreet does not, and a word without a
// capital never does.
bool ScriptContext::IsFunction(const CString& word) const
{
    if (m_functionName.IsEmpty())
        return false;
    for (int i = 0; i < word.GetLength(); ++i)
        if (word[i] >= 'A' && word[i] <= 'Z')
            return word.Mid(i) == m_functionName;
    return false;
}
