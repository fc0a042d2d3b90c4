// ModuleControl: the installed script modules, in installation order, with the
// file each came from. It loads them from the files listed in the registry
// section "Modules", makes sure a "User" module exists, installs, creates and
// uninstalls modules, runs their start-up and shut-down functions and saves
// every changed module when it goes. The command processor offers command
// words to their functions before its own tables. One current instance, owned
// by the user preferences.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CComboBox;
class CListBox;
class COutputBuffer;
class CVariable;
class ScriptModule;

class ModuleControl {
public:
    // Loads the listed modules; problems are shown in boxes and skip the module.
    ModuleControl();
    // Saves the list and every changed module that is not fixed.
    ~ModuleControl();
    ModuleControl(const ModuleControl&) = delete;
    ModuleControl& operator=(const ModuleControl&) = delete;

    // The instance in use; null before the preferences make one and after exit.
    static ModuleControl* Current();

    void SaveModuleList() const;

    int GetCount() const { return int(m_modules.size()); }
    // A bad index is a bug report and null.
    ScriptModule* GetModule(int index);
    const CString& GetFileName(int index) const { return m_fileNames[size_t(index)]; }
    ScriptModule* FindById(unsigned int id);
    ScriptModule* FindByName(const CString& name);
    int IndexOf(const ScriptModule* module) const;
    // The "User" module's id; a bug report and 0 when there is none.
    int GetUserModuleId();
    // The current manager's "User" module id, quietly 0 before there is one (0 stands for
    // that module in stored items and reactions).
    static unsigned int CurrentUserModuleId();

    // Module names, or "name / author (copyright)" with details; the selection stays.
    void FillListBox(CListBox& list, bool details);
    void FillComboBox(CComboBox& combo);

    // Installs a module file, puts its menu items into the user menus and runs
    // its start-up function. Null, after a box saying why, when the file
    // cannot be read or a module of the same id or name is installed.
    ScriptModule* Install(const CString& path);
    // Appends a new, empty module that is written to path at exit.
    ScriptModule* CreateModule(const CString& path);
    // Runs the module's shut-down function, writes it to its file, takes its
    // menu items out of the user menus and drops it. Refused with a box (FALSE)
    // while a script runs, since the module may hold what it runs.
    BOOL Uninstall(int index);

    // Each module's function named after it (its letters and digits) followed by
    // "Init" or "Shutdown", run as a command with output to the current pane.
    void RunInitFunctions();
    void RunShutdownFunctions();

    // Offers a command word to the modules, the last installed first: the
    // first with a function of that name (any capitals) runs it.
    bool CallFunction(const CString& word, CVariable* arguments, const CString& channel, const CString& nick,
                      COutputBuffer* output, CVariable* result);
    // Whether a module has a function of exactly that name.
    bool HasFunction(const CString& word) const;

private:
    // True when the list named the user module's file, whether or not it loaded.
    bool Load();
    // Makes sure a module "User" exists, writing a new one at once.
    void EnsureUserModule(bool userFileListed);
    // Writes the module to its file, saying what went wrong; true also when it is
    // not to be written (no place for the file, or the user module kept aside).
    bool SaveInstalled(size_t index, const CString& fileSystemMessage);
    void RunFunctions(const char* suffix);
    void RunModuleFunction(ScriptModule& module, const char* suffix);
    // Keeps the name look-up's list of module globals in step with the modules.
    void PublishGlobals() const;

    std::vector<std::unique_ptr<ScriptModule>> m_modules;
    std::vector<CString> m_fileNames;
    // A new "User" module that must not be written: its file failed to load and
    // could not be moved aside.
    const ScriptModule* m_unsaved = nullptr;
};
