#include "script/ModuleControl.h"

#include "base/File.h"
#include "base/FileReplacement.h"
#include "core/GlobalState.h"
#include "core/LoaderWindow.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "script/ReactionList.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "script/UserMenu.h"
#include "script/Variable.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include <cerrno>
#include <string>

namespace {

ModuleControl* g_current = nullptr;

const char* const kSection = "Modules";
const char* const kUserName = "User";
const char* const kUserFile = "User.KestrinModule";
const char* const kLoadTitle = "Error loading module";
const char* const kSaveTitle = "Error saving module";

// A module file written into memory first, so that the file on disk is
// replaced in one step.
class BufferFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        m_bytes.append(static_cast<const char*>(buffer), count);
    }
    ULONGLONG GetPosition() const override { return m_bytes.size(); }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

void Box(const CString& text, const char* title)
{
    MessageBox(MainWindow(), text, title, MB_OK | MB_ICONEXCLAMATION);
}

void Warn(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString Formatted(const char* format, const CString& text)
{
    CString out;
    out.Format(format, text.c_str());
    return out;
}

bool IsAbsolute(const CString& path)
{
    return !path.IsEmpty() && (path[0] == '\\' || path[0] == '/' || (path.GetLength() >= 2 && path[1] == ':'));
}

// Where a stored file name lies: relative names in the program folder.
CString FullPath(const CString& fileName)
{
    return IsAbsolute(fileName) ? fileName : g_programFolder + fileName;
}

// The program folder is set at start-up, before the preferences; without one
// a relative name has no place, and nothing is written for it.
bool HasPlace(const CString& fileName)
{
    return IsAbsolute(fileName) || !g_programFolder.IsEmpty();
}

bool Exists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}

// Throws the loader's message as a CString, or a CFileException* for the file system.
std::unique_ptr<ScriptModule> LoadModuleFile(const CString& path)
{
    CFile file;
    auto* error = new CFileException;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, error))
        throw error;
    error->Delete();
    auto module = std::make_unique<ScriptModule>();
    module->Read(file);
    return module;
}

// Replaces the file in one step; throws a CFileException* when it cannot.
void SaveModuleFile(ScriptModule& module, const CString& path)
{
    BufferFile buffer;
    module.Write(buffer);
    FileReplacement file;
    if (!file.Begin(path) || !file.Write(buffer.Bytes().data(), buffer.Bytes().size()) || !file.Commit()) {
        // Nothing reached the disk, so the module still holds unsaved changes.
        module.MarkChanged();
        const int error = file.GetErrno();
        throw new CFileException(CFileException::OsErrorToCause(error), error, path);
    }
}

// Saves the module and shows what went wrong: a text in a box of its own, a
// file-system failure as the message given. False when the file was not written.
bool SaveOrSay(ScriptModule& module, const CString& path, const CString& fileSystemMessage)
{
    try {
        SaveModuleFile(module, path);
        return true;
    } catch (const CString& text) {
        Box(text, kSaveTitle);
    } catch (CFileException* e) {
        e->Delete();
        Warn(fileSystemMessage);
    }
    return false;
}

CString LoadProblem(const CString& path, const CString& reason)
{
    return "Problem loading module file " + path + ": " + reason;
}

// The first of name + ".bak", name + ".bak2", ... that names no file.
CString FreeBackupName(const CString& path)
{
    CString candidate = path + ".bak";
    for (int n = 2; Exists(candidate); ++n) {
        candidate.Format("%s.bak%i", path.c_str(), n);
    }
    return candidate;
}

}  // namespace

ModuleControl::ModuleControl()
{
    g_current = this;
    EnsureUserModule(Load());
    PublishGlobals();
}

ModuleControl::~ModuleControl()
{
    SaveModuleList();
    for (size_t i = 0; i < m_modules.size(); ++i) {
        ScriptModule& module = *m_modules[i];
        if (module.IsFixed() || !module.IsChanged())
            continue;
        SaveInstalled(i, Formatted("The module \"%s\" couldn't be saved. Changes that you made to this module have "
                                   "been lost.",
                                   module.GetName()));
    }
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

unsigned int ModuleControl::CurrentUserModuleId()
{
    ScriptModule* user = g_current ? g_current->FindByName(kUserName) : nullptr;
    return user ? user->GetId() : 0;
}

bool ModuleControl::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    bool userFileListed = false;
    const int count = int(app->GetProfileInt(kSection, "Count", 0));
    for (int i = 0; i < count; ++i) {
        const CString fileName = app->GetProfileString(kSection, ListEntryName(i), "");
        if (fileName.IsEmpty()) {
            Warn("There was a problem loading installed module selections from the registry - it wasn't possible to "
                 "load the amount specified by Count.");
            break;
        }
        const CString path = FullPath(fileName);
        userFileListed = userFileListed || path == FullPath(kUserFile);
        try {
            std::unique_ptr<ScriptModule> module = LoadModuleFile(path);
            if (CLoaderWindow::IsSplashOpen())
                CLoaderWindow::AddModulePicture(module->GetName(), module->GetAuthor(), module->GetCopyright(),
                                                module->GetIcon());
            m_modules.push_back(std::move(module));
            m_fileNames.push_back(fileName);
        } catch (const CString& reason) {
            Box(LoadProblem(path, reason), kLoadTitle);
        } catch (CFileException* e) {
            e->Delete();
            Warn(Formatted("The module \"%s\" couldn't be loaded. If the file has simply moved, and you wish to "
                           "reinstall it, you can do so from the Modules tab of the Scripting window.",
                           fileName));
        }
    }
    return userFileListed;
}

void ModuleControl::EnsureUserModule(bool userFileListed)
{
    if (FindByName(kUserName))
        return;
    m_modules.insert(m_modules.begin(), std::make_unique<ScriptModule>());
    m_fileNames.insert(m_fileNames.begin(), kUserFile);
    ScriptModule& user = *m_modules.front();

    if (!HasPlace(kUserFile))
        return;
    const CString path = FullPath(kUserFile);
    // A user module that is there but did not load is the user's work: it is
    // kept under another name, never written over.
    if (Exists(path)) {
        const CString aside = FreeBackupName(path);
        try {
            CFile::Rename(path, aside);
        } catch (CFileException* e) {
            e->Delete();
            m_unsaved = &user;
            Warn(Formatted("The user module file \"%s\" couldn't be loaded, and it couldn't be renamed to keep it "
                           "safe either. It is left as it is; the new, empty user module will not be saved.",
                           path));
            SaveModuleList();
            return;
        }
        CString text;
        text.Format("The user module file \"%s\" %s, so it has been renamed to \"%s\" to keep it safe, and a new, "
                    "empty user module has been made.",
                    path.c_str(),
                    userFileListed ? "couldn't be loaded" : "is not in the list of installed modules", aside.c_str());
        Warn(text);
    }
    SaveOrSay(user, path,
              "The user module couldn't be saved. Likely this is a problem with disk space, or attempting to run "
              "Kestrin from a read-only disk such as a CD-ROM. (No can do.)\n\nYou should exit Kestrin and attempt "
              "to re-load it when you've fixed the problem.");
    SaveModuleList();
}

void ModuleControl::SaveModuleList() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Emptied first, so that a shorter list leaves no old entries behind.
    app->WriteProfileString(kSection, nullptr, nullptr);
    // A module whose file has no place was never written, so the next start
    // could not load it.
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (HasPlace(m_fileNames[size_t(i)]))
            app->WriteProfileString(kSection, ListEntryName(count++), m_fileNames[size_t(i)]);
    }
    app->WriteProfileInt(kSection, "Count", count);
}

ScriptModule* ModuleControl::GetModule(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("ModuleControl", 378);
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

int ModuleControl::GetUserModuleId()
{
    // The codes users quote in bug reports stay the same whatever the layout of this file.
    if (m_modules.empty()) {
        ReportBug("ModuleControl", 459);
        return 0;
    }
    if (ScriptModule* user = FindByName(kUserName))
        return int(user->GetId());
    ReportBug("ModuleControl", 467);
    return 0;
}

void ModuleControl::FillListBox(CListBox& list, bool details)
{
    const int selection = list.GetCurSel();
    list.ResetContent();
    for (const auto& module : m_modules) {
        if (!details) {
            list.AddString(module->GetName());
            continue;
        }
        CString line;
        line.Format("%s / %s (%s)", module->GetName().c_str(), module->GetAuthor().c_str(),
                    module->GetCopyright().c_str());
        list.AddString(line);
    }
    list.SetCurSel(selection);
}

void ModuleControl::FillComboBox(CComboBox& combo)
{
    const int selection = combo.GetCurSel();
    combo.ResetContent();
    for (const auto& module : m_modules)
        combo.AddString(module->GetName());
    combo.SetCurSel(selection);
}

ScriptModule* ModuleControl::Install(const CString& path)
{
    // The folder part is compared without regard to case; the rest keeps its
    // case, since that is how the file system finds it.
    const CString fileName = StripPrefix(path);
    const CString fullPath = FullPath(fileName);
    std::unique_ptr<ScriptModule> module;
    try {
        module = LoadModuleFile(fullPath);
    } catch (const CString& reason) {
        Box(LoadProblem(fullPath, reason), kLoadTitle);
        return nullptr;
    } catch (CFileException* e) {
        e->Delete();
        Warn("The attempt to load the module failed.");
        return nullptr;
    }
    if (FindById(module->GetId()) || FindByName(module->GetName())) {
        Box("A module already exists with the same unique identifier or name as the one you're trying to install.",
            kLoadTitle);
        return nullptr;
    }
    m_modules.push_back(std::move(module));
    m_fileNames.push_back(fileName);
    PublishGlobals();
    ScriptModule* installed = m_modules.back().get();
    installed->Activate();
    RunModuleFunction(*installed, "Init");
    return installed;
}

ScriptModule* ModuleControl::CreateModule(const CString& path)
{
    m_modules.push_back(std::make_unique<ScriptModule>());
    m_fileNames.push_back(StripPrefix(path));
    PublishGlobals();
    return m_modules.back().get();
}

BOOL ModuleControl::Uninstall(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("ModuleControl", __LINE__);
        return FALSE;
    }
    if (ScriptFunction::NestingDepth() > 0) {
        Warn("A script is running, so no module can be uninstalled now. Try again when it has finished.");
        return FALSE;
    }
    ScriptModule* module = m_modules[size_t(index)].get();
    RunModuleFunction(*module, "Shutdown");
    // Whatever the shut-down function did, the module is found again by itself.
    index = IndexOf(module);
    if (index < 0)
        return FALSE;
    // Changes that reached no file stay with the installed module, to be
    // saved at exit, rather than leave with it.
    const bool unsaved = module->IsChanged();
    if (!SaveInstalled(size_t(index), Formatted("The module \"%s\" couldn't be saved.", module->GetName())) && unsaved)
        return FALSE;
    for (int which = 0; which < 4 && g_state.userPrefs; ++which) {
        if (UserMenu* menu = g_state.userPrefs->GetUserMenu(which))
            menu->RemoveModuleItems(int(module->GetId()));
    }
    if (g_state.userPrefs) {
        if (ReactionList* reactions = g_state.userPrefs->GetReactions())
            reactions->RemoveModuleReactions(module->GetId());
    }
    if (m_unsaved == module)
        m_unsaved = nullptr;
    m_modules.erase(m_modules.begin() + index);
    m_fileNames.erase(m_fileNames.begin() + index);
    PublishGlobals();
    return TRUE;
}

bool ModuleControl::SaveInstalled(size_t index, const CString& fileSystemMessage)
{
    ScriptModule& module = *m_modules[index];
    if (!HasPlace(m_fileNames[index]) || &module == m_unsaved)
        return true;
    return SaveOrSay(module, FullPath(m_fileNames[index]), fileSystemMessage);
}

void ModuleControl::RunInitFunctions()
{
    RunFunctions("Init");
}

void ModuleControl::RunShutdownFunctions()
{
    RunFunctions("Shutdown");
}

void ModuleControl::RunFunctions(const char* suffix)
{
    // By index: a function may install modules while the list is walked.
    for (size_t i = 0; i < m_modules.size(); ++i)
        RunModuleFunction(*m_modules[i], suffix);
}

void ModuleControl::RunModuleFunction(ScriptModule& module, const char* suffix)
{
    // The module's own function: by its word, a function of that name in any letter case in a
    // module installed later would run instead.
    ScriptFunction* function = module.GetFunction(module.FindFunction(KeepAlphanumerics(module.GetName()) + suffix));
    if (!function)
        return;
    COutputBuffer nowhere;
    ob<COutputWnd> current(g_state.currentOutput);
    COutputBuffer* sink = g_state.currentOutput ? &current : &nowhere;
    CVariable arguments[1];
    arguments[0].SetText(CString());
    CVariable result;
    function->Call(arguments, CString(), CString(), sink, &result);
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
