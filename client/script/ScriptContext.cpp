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

bool ScriptContext::IsFunction(const CString& word) const
{
    if (m_functionName.IsEmpty())
        return false;
    for (int i = 0; i < word.GetLength(); ++i)
        if (word[i] >= 'A' && word[i] <= 'Z')
            return word.Mid(i) == m_functionName;
    return false;
}
