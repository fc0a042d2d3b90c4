#include "script/ModuleControl.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "script/ScriptContext.h"
#include "script/ScriptModule.h"

namespace {

ModuleControl* g_current = nullptr;

}  // namespace

ModuleControl::ModuleControl()
{
    // Modules: load the list from "Modules" and make sure "User" exists.
    g_current = this;
    PublishGlobals();
}

ModuleControl::~ModuleControl()
{
    // Modules: save the list and every changed module.
    m_modules.clear();
    m_fileNames.clear();
    if (g_current == this) {
        g_current = nullptr;
        ScriptContext::InstalledGlobals().clear();
    }
}

ModuleControl* ModuleControl::Current()
{
    return g_current;
}

ScriptModule* ModuleControl::GetModule(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("ModuleControl", __LINE__);
        return nullptr;
    }
    return m_modules[size_t(index)].get();
}

ScriptModule* ModuleControl::FindById(unsigned int id)
{
    for (const auto& module : m_modules) {
        if (module->GetId() == id)
            return module.get();
    }
    return nullptr;
}

ScriptModule* ModuleControl::FindByName(const CString& name)
{
    for (const auto& module : m_modules) {
        if (module->GetName() == name)
            return module.get();
    }
    return nullptr;
}

int ModuleControl::IndexOf(const ScriptModule* module) const
{
    for (size_t i = 0; i < m_modules.size(); ++i) {
        if (m_modules[i].get() == module)
            return int(i);
    }
    return -1;
}

ScriptModule* ModuleControl::CreateModule(const CString& path)
{
    m_modules.push_back(std::make_unique<ScriptModule>());
    m_fileNames.push_back(StripPrefix(path));
    PublishGlobals();
    return m_modules.back().get();
}

bool ModuleControl::CallFunction(const CString& word, CVariable* arguments, const CString& channel,
                                 const CString& nick, COutputBuffer* output, CVariable* result)
{
    for (size_t i = m_modules.size(); i-- > 0;) {
        if (m_modules[i]->CallFunctionByName(word, arguments, channel, nick, output, result))
            return true;
    }
    return false;
}

bool ModuleControl::HasFunction(const CString& word) const
{
    for (size_t i = m_modules.size(); i-- > 0;) {
        if (m_modules[i]->FindFunction(word) >= 0)
            return true;
    }
    return false;
}

void ModuleControl::PublishGlobals() const
{
    if (g_current != this)
        return;
    std::vector<ModuleGlobals>& list = ScriptContext::InstalledGlobals();
    list.clear();
    for (const auto& module : m_modules)
        list.push_back({int(module->GetId()), module->GetGlobalVariables()});
}
