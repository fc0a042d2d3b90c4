/*
 * Removes an installation from the folder and menu entry named in an argument string, which
 * FromStore can fetch from the uninstall entry and Parse must accept before Run is called. Run
 * asks whether the user's own files go too, deletes what Installed.list names, then the menu entry
 * and icons, the user's files if wanted, and the folders left empty. A failure is added to
 * m_errors and the work goes on. The uninstall entry goes last and only when there were no errors,
 * so the removal can be repeated.
 */
#include "Uninstall.h"

#include "PayloadDirectory.h"
#include "SetupFlow.h"

#include "base/FolderHandle.h"
#include "base/Registry.h"
#include "base/RegistryStore.h"
#include "ui/MessageBox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

const char* const Uninstall::kQuestion =
    "Kestrin's program files, its applications menu entry and its uninstall information will now be removed.\n\n"
    "Do you also want to remove your own files (logs, downloaded files, scripts, schemes and sounds in its "
    "folder) and your Kestrin settings?\n\nIf you click No, they stay where they are.";

namespace {

const char* const kInstalledList = "Installed.list";

// A name that is already missing counts as removed, which lets a repeated run succeed. With flags
// 0, unlinkat refuses a folder and removes a symbolic link itself, not its target. The error is
// set only on failure.
bool NameAt(int folderFd, const std::string& name, int& error)
{
    if (unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    error = errno;
    return false;
}

}  // namespace

// Expects "<folder>,<settings key>,<uninstall key>,,,<menu entry>,". The menu entry may be empty,
// but the closing comma is required. The members may already be changed when this returns false,
// so they count only after true.
bool Uninstall::Parse(const std::string& arguments)
{
    // Only the keys the installer writes are ever removed: a changed entry must not make this
    // program delete other settings.
    const std::string middle =
        std::string(",") + SetupFlow::kSettingsKey + "," + SetupFlow::kUninstallKey + ",,,";
    // The two keys with their commas serve as one separator, so the folder is whatever stands
    // before it. The test below refuses an empty folder and a missing tail, which makes the later
    // front() and pop_back() calls valid.
    const std::size_t at = arguments.find(middle);
    if (at == std::string::npos || at == 0 || arguments.size() == at + middle.size() || arguments.back() != ',')
        return false;
    m_folder = arguments.substr(0, at);
    // "/opt/kestrin//" becomes "/opt/kestrin". A lone "/" is left as it is and refused below, as
    // is a relative path.
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
    m_entry = arguments.substr(at + middle.size());
    m_entry.pop_back();
    if (m_folder.front() != '/' || m_folder == "/")
        return false;
    // Only a menu entry of the name the installer gives it.
    if (!m_entry.empty() && (m_entry.front() != '/' || !m_entry.ends_with("/applications/kestrin.desktop")))
        return false;
    return true;
}

// Returns the part of the stored command line after the program's name, in the form Parse takes,
// or an empty string when the entry is missing, not a string or without that name.
std::string Uninstall::FromStore()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SetupFlow::kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    std::string text(8192, '\0');
    // One byte less than the buffer is offered, so the last byte stays zero and strlen finds an
    // end even if the stored text has none.
    DWORD size = DWORD(text.size() - 1), type = 0;
    const LONG result = RegQueryValueEx(key, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return "";
    text.resize(std::strlen(text.c_str()));
    // "<folder>/kestrin-uninstall <arguments>": the folder may hold blanks, the program's name not.
    const std::string program = "/kestrin-uninstall ";
    // The leading slash and the trailing blank are part of the search, so blanks in the folder do
    // no harm: "/home/a b/kestrin-uninstall X" gives "X".
    const std::size_t cut = text.find(program);
    return cut == std::string::npos ? "" : text.substr(cut + program.size());
}

void Uninstall::RemoveInstalled()
{
    FolderHandle folder;
    if (!folder.Open(m_folder, FALSE)) {
        m_errors.push_back(m_folder + ": " + std::strerror(folder.GetErrno()));
        return;
    }
    // Opened relative to the folder already held, and a symbolic link in place of the list is
    // refused. A missing list is no error: there is nothing to remove by name.
    const int fd = openat(folder.Fd(), kInstalledList, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            m_errors.push_back(m_folder + "/" + kInstalledList + ": " + std::strerror(errno));
        return;
    }
    std::string list;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        list.append(chunk, std::size_t(got));
    close(fd);

    bool allGone = true;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        // "<sub-folder>\<name>" or "<name>", as the payload named it; anything else is not ours.
        const std::size_t cut = line.rfind('\\');
        // "A\B\c.wav" gives the sub-folder "A\B" and the name "c.wav"; a line without a backslash
        // lies in the installation folder itself.
        const std::string sub = cut == std::string::npos ? "" : line.substr(0, cut);
        const std::string name = cut == std::string::npos ? line : line.substr(cut + 1);
        // A line failing either check is reported and nothing is deleted for it. Clearing allGone
        // also keeps the list.
        if (!PayloadDirectory::IsPlainName(name) || !PayloadDirectory::IsPlainFolder(sub)) {
            m_errors.push_back(m_folder + "/" + kInstalledList + ": \"" + line + "\" is not a file of the installation");
            allGone = false;
            continue;
        }
        // Walks down one folder at a time, each opened relative to the one before. The member "at"
        // owns the current folder and "in" points to it, so the next folder is opened into a
        // separate handle before "at" is replaced.
        FolderHandle at;
        const FolderHandle* in = &folder;
        bool reached = true;
        for (const std::string& part : PayloadDirectory::FolderParts(sub)) {
            FolderHandle next;
            if (!next.OpenSub(*in, part, FALSE)) {
                // A missing folder means its file is gone too, so the line counts as done. Any
                // other failure is reported and keeps the list for another run.
                reached = next.GetErrno() == ENOENT;  // gone already
                if (!reached)
                    m_errors.push_back(m_folder + "/" + sub + ": " + std::strerror(next.GetErrno()));
                in = nullptr;
                break;
            }
            at = std::move(next);
            in = &at;
        }
        int error = 0;
        if (in && !NameAt(in->Fd(), name, error)) {
            m_errors.push_back(m_folder + "/" + line + ": " + std::strerror(error));
            reached = false;
        }
        allGone = allGone && reached;
    }
    // Kept while anything it names stays, so that another run can finish the work.
    int error = 0;
    if (allGone && !NameAt(folder.Fd(), kInstalledList, error))
        m_errors.push_back(m_folder + "/" + kInstalledList + ": " + std::strerror(error));
}

void Uninstall::RemoveMenuEntry()
{
    if (m_entry.empty())
        return;
    // <data>/applications/kestrin.desktop, and the icon the installer put beside it in
    // <data>/icons/hicolor/<size>/apps.
    const std::filesystem::path data = std::filesystem::path(m_entry).parent_path().parent_path();
    // Removing a file that does not exist sets no error, so a menu entry deleted earlier is passed
    // over in silence.
    std::error_code error;
    std::filesystem::remove(m_entry, error);
    if (error)
        m_errors.push_back(m_entry + ": " + error.message());
    const std::filesystem::path hicolor = data / "icons/hicolor";
    // Every size is tried, whether or not an icon was put there, since a missing one is no error.
    // The error object can be shared because each call clears it on success.
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        const std::filesystem::path icon = hicolor / size / "apps/kestrin.png";
        std::filesystem::remove(icon, error);
        if (error)
            m_errors.push_back(icon.string() + ": " + error.message());
    }
}

void Uninstall::RemoveUserFiles()
{
    // Only the folders Kestrin makes: the installation folder may be one the user keeps other
    // things in.
    for (const char* sub : SetupFlow::kSubFolders) {
        if (std::strchr(sub, '\\'))
            continue;  // inside one removed whole
        std::error_code error;
        // Deletes the folder with all it holds; a folder that is missing gives no error. Files
        // lying loose in the installation folder are not touched here.
        std::filesystem::remove_all(std::filesystem::path(m_folder) / sub, error);
        if (error)
            m_errors.push_back(m_folder + "/" + sub + ": " + error.message());
    }
    RemoveKey(false, SetupFlow::kSettingsKey);
}

void Uninstall::RemoveEmptyFolders()
{
    // Deepest first; a folder holding the user's files stays.
    for (int i = int(std::size(SetupFlow::kSubFolders)) - 1; i >= 0; --i) {
        std::string sub = SetupFlow::kSubFolders[i];
        for (char& c : sub)
            if (c == '\\')
                c = '/';
        // The results are ignored on purpose: rmdir refuses a folder that still holds something,
        // and that is what protects the user's files. The installation folder itself is tried
        // last, once its sub-folders had their chance.
        rmdir((m_folder + "/" + sub).c_str());
    }
    rmdir(m_folder.c_str());
}

void Uninstall::RemoveKey(bool machine, const std::string& path)
{
    const HKEY root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // A key that is not there counts as removed. The flush is tried only after that, and its
    // failure is reported too, since the removal may not have been stored.
    const LONG result = RegistryStore::Instance().DeleteTree(root, path.c_str());
    if ((result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) || RegFlushKey(root) != ERROR_SUCCESS)
        m_errors.push_back(std::string(machine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\") + path +
                           ": could not be removed");
}

int Uninstall::Run(HWND owner)
{
    // No is the default button, so pressing Enter without reading keeps the user's files and
    // settings.
    const bool everything =
        ::MessageBox(owner, kQuestion, "Uninstall Kestrin", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    RemoveInstalled();
    RemoveMenuEntry();
    if (everything)
        RemoveUserFiles();
    // Comes after all deletions of files, because only folders that are empty by now can go.
    RemoveEmptyFolders();
    // Last: while anything stays, the entry still leads here.
    if (m_errors.empty())
        RemoveKey(true, SetupFlow::kUninstallKey);
    // 0 when everything asked for was removed, 1 when something was reported in m_errors.
    return m_errors.empty() ? 0 : 1;
}
