// ModuleControl: the installed script modules, in installation order, with the
// file each came from. The command processor offers command words to their
// functions before its own tables. One current instance, owned by the user
// preferences.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class COutputBuffer;
class CVariable;
class ScriptModule;

class ModuleControl {
public:
    ModuleControl();
    ~ModuleControl();
    ModuleControl(const ModuleControl&) = delete;
    ModuleControl& operator=(const ModuleControl&) = delete;

    // The instance in use; null before the preferences make one and after exit.
    static ModuleControl* Current();

    int GetCount() const { return int(m_modules.size()); }
    // A bad index is a bug report and null.
    ScriptModule* GetModule(int index);
    const CString& GetFileName(int index) const { return m_fileNames[size_t(index)]; }
    ScriptModule* FindById(unsigned int id);
    ScriptModule* FindByName(const CString& name);
    int IndexOf(const ScriptModule* module) const;

    // Appends a new, empty module that is written to path at exit.
    ScriptModule* CreateModule(const CString& path);

    // Offers a command word to the modules, the last installed first: the
    // first with a function of that name (any capitals) runs it.
    bool CallFunction(const CString& word, CVariable* arguments, const CString& channel, const CString& nick,
                      COutputBuffer* output, CVariable* result);
    // Whether a module has a function of exactly that name.
    bool HasFunction(const CString& word) const;

private:
    // Keeps the name look-up's list of module globals in step with the modules.
    void PublishGlobals() const;

    std::vector<std::unique_ptr<ScriptModule>> m_modules;
    std::vector<CString> m_fileNames;
};
