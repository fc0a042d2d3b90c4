#include "script/ScriptModule.h"

#include "core/ReportBug.h"

#include <cstdlib>

ScriptModule::ScriptModule() : m_id(NewId()), m_name("User") {}

unsigned int ScriptModule::NewId()
{
    for (;;) {
        unsigned int a = unsigned(std::rand()) & 0xFF;
        unsigned int b = unsigned(std::rand()) & 0xFF;
        unsigned int c = unsigned(std::rand()) & 0xFF;
        unsigned int d = unsigned(std::rand()) & 0xFF;
        unsigned int id = (a << 16) | (b << 24) | (c << 8) | d;
        if (id > 2)
            return id;
    }
}

void ScriptModule::SetName(const CString& text)
{
    m_name = text;
    m_changed = 1;
}

void ScriptModule::SetAuthor(const CString& text)
{
    m_author = text;
    m_changed = 1;
}

void ScriptModule::SetCopyright(const CString& text)
{
    m_copyright = text;
    m_changed = 1;
}

int ScriptModule::FindFunction(const CString& name) const
{
    for (size_t i = 0; i < m_functions.size(); ++i) {
        if (m_functions[i]->GetName() == name)
            return int(i);
    }
    return -1;
}

ScriptFunction* ScriptModule::GetFunction(int index)
{
    if (index < 0)
        return nullptr;
    if (index >= GetFunctionCount()) {
        ReportBug("ScriptModule", __LINE__);
        return nullptr;
    }
    return m_functions[size_t(index)].get();
}

ScriptFunction* ScriptModule::AddFunction(const CString& name)
{
    m_functions.push_back(std::make_unique<ScriptFunction>(this, name));
    m_changed = 1;
    return m_functions.back().get();
}

void ScriptModule::RemoveFunction(int index)
{
    if (index < 0 || index >= GetFunctionCount()) {
        ReportBug("ScriptModule", __LINE__);
        return;
    }
    m_functions.erase(m_functions.begin() + index);
    m_changed = 1;
}

bool ScriptModule::CallFunctionByName(const CString& name, CVariable* arguments, const CString& channel,
                                      const CString& nick, COutputBuffer* output, CVariable* result)
{
    for (const auto& function : m_functions) {
        if (function->GetName().CompareNoCase(name) == 0) {
            function->Call(arguments, channel, nick, output, result);
            return true;
        }
    }
    return false;
}

BOOL ScriptModule::IsChanged() const
{
    if (m_changed || m_moduleVariables.IsChanged() || m_globalVariables.IsChanged())
        return TRUE;
    for (const auto& function : m_functions) {
        if (function->IsChanged())
            return TRUE;
    }
    return FALSE;
}
