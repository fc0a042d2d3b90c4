/*
 * Carries an installation from the typed folder to the offer to start the program. Install runs
 * the steps in order: MakeFolders leaves the target open in m_handle, ExtractAll writes the
 * payload through it, the extracted settings file is imported, and the menu entry, file list and
 * uninstall entry follow. Install returns -1 when the folder is refused or declined, 1 when a
 * later step fails and 0 when done. Files and folders already made stay in place after a failure.
 */
#include "SetupFlow.h"

#include "PayloadFiles.h"
#include "RegImport.h"

#include "base/FileReplacement.h"
#include "base/Process.h"
#include "base/Registry.h"
#include "ui/MessageBox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Made in each install, whether or not the payload has files for them. The parts are joined by
// backslashes as in payload entries, so that FolderParts can split them.
const char* const SetupFlow::kSubFolders[11] = {
    "Sound", "Downloaded files", "Plug-ins", "Script files", "Logs", "Schemes", "Scripts", "Tutorial",
    "Tutorial\\IRC", "Tutorial\\Kestrin", "Tutorial\\Changing",
};
// FindExisting reads the key that WriteUninstallEntry writes; under another name, earlier
// installations recorded here would no longer be found.
const char* const SetupFlow::kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Plumwick 1.0";
const char* const SetupFlow::kSettingsKey = "Software\\Orvanne\\Kestrin";

namespace {

const char* const kUninstaller = "kestrin-uninstall";
const char* const kInstalledList = "Installed.list";

// Several causes share this text; MakeFolders and Install add the particular reason in brackets
// where they know one.
const char* const kInvalidFolder =
    "The folder name you specified is invalid.\n\nPlease specify a valid folder-name: it must refer to a new "
    "directory that doesn't currently exist, but that is directly \"underneath\" an existing directory. (The "
    "default, ~/.local/share/kestrin is usually a good bet.)\n\nIf you're trying to re-install for some reason, "
    "please delete the existing installation first.";
const char* const kFolderExists =
    "You have specified a folder name that already exists.\n\nIf you are reinstalling Kestrin, and have specified "
    "the same folder as before, this will probably not cause a problem.\n\nIf you are installing Kestrin for the "
    "first time, though, click \"No\" here, and specify a new folder. Kestrin must be in its own individual folder.";
const char* const kSubFolderProblem =
    "Unexpected problem creating sub-folders of chosen folder, after folder was created successfully.\n\nEnsure you "
    "have sufficient disk space, and that there are no other problems with the folder you selected. Then re-run "
    "this Setup program.";
const char* const kExtractProblem =
    "There was a problem extracting a file.\n\nPlease ensure you have enough disk space free on your drive that "
    "stores temporary files (about 6 Mb should be sufficient).\n\nFree up disk space, then come back to this window "
    "and click \"Yes\".\n\nIn the unlikely event that disk space was not the problem, there may be a problem with "
    "your disk drive, or this .exe file may be corrupted.\n\nDo you want to try again?";
const char* const kInflateProblem =
    "There was a problem decompressing a file.\n\nPlease ensure you have enough disk space free on the destination "
    "drive (about 6 Mb should be sufficient).\n\nFree up disk space, then come back to this window and click "
    "\"Yes\".\n\nIn the unlikely event that disk space was not the problem, there may be a problem with your disk "
    "drive, or this .exe file may be corrupted.\n\nDo you want to try again?";
const char* const kRegistryProblem =
    "There was a problem setting the registry.\n\n(I can't think of a reason why this might have happened... "
    "perhaps your settings folder ~/.config/kestrin is not writable?)";
const char* const kAddToMenu =
    "The program's files were successfully unpacked.\n\nDo you want to add it to your applications menu so that you "
    "can run it more easily?";
const char* const kMenuProblem =
    "There was a problem in finding the correct location where your applications menu entries are stored.\n\nThis "
    "hasn't affected the install process, but you'll have to create the applications menu entry yourself, if you "
    "want it.";

std::string Home()
{
    const char* home = std::getenv("HOME");
    // A relative HOME counts as none, since the paths built from it must not depend on the current
    // directory.
    return home && *home == '/' ? home : "";
}

std::string DataHome()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over for the default below the home folder.
    if (data && *data == '/')
        return data;
    const std::string home = Home();
    return home.empty() ? "" : home + "/.local/share";
}

bool HasFile(const std::string& folder, const char* name)
{
    struct stat st;
    // An empty folder is refused first, as the path would otherwise name a file in the root. stat
    // follows links, so a link to a regular file counts.
    return !folder.empty() && stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithoutSlash(std::string path)
{
    // The root "/" keeps its slash.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A value of a desktop entry: backslashes and line breaks escaped.
std::string DesktopString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The program as an Exec argument: quoted, with the characters quoting reserves escaped, then
// escaped again as a desktop string; "%" doubled.
std::string ExecArgument(const std::string& path)
{
    // The reader undoes the string escapes first and the quoting second, so they are applied here
    // the other way round. The path /a$b% becomes "/a\$b%%" when quoted and "/a\\$b%%" as a
    // desktop string.
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single "%" would start a field code such as %f in an Exec line.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return DesktopString(quoted + "\"");
}

bool WriteWhole(const std::string& path, const std::string& data, unsigned mode)
{
    FileReplacement out;
    // Each step runs only if the one before it succeeded, so a short write is not committed.
    return out.BeginNative(path, mode) && out.Write(data.data(), data.size()) && out.Commit();
}

}  // namespace

// The owner window and the observer are kept as plain pointers and not owned; the observer may be
// null, and otherwise must live as long as the flow is used.
SetupFlow::SetupFlow(std::string programPath, PayloadDirectory directory, HWND owner, Observer* observer)
    : m_programPath(std::move(programPath)), m_directory(std::move(directory)), m_owner(owner), m_observer(observer)
{
}

std::string SetupFlow::DefaultFolder()
{
    const std::string data = DataHome();
    return data.empty() ? "" : data + "/kestrin/";
}

std::string SetupFlow::FindExisting()
{
    // With no home folder known this is empty, HasFile says no, and the search goes on in the
    // registry.
    const std::string standard = WithoutSlash(DefaultFolder());
    if (HasFile(standard, "MajorChannels.dat"))
        return standard + "/";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    char text[4096] = {};
    // One byte less than the zeroed buffer is offered, so the text ends in a zero even if the
    // stored value has none. A longer command makes the query fail and counts as no installation.
    DWORD size = sizeof text - 1, type = 0;
    const LONG result = RegQueryValueEx(key, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return "";
    const std::string value(text);
    // The folder is what stands before the uninstaller's name: "/opt/kestrin/kestrin-uninstall
    // /opt/kestrin,..." gives "/opt/kestrin". WriteUninstallEntry must keep that shape.
    const std::size_t cut = value.find(std::string("/") + kUninstaller + " ");
    if (cut == std::string::npos || cut == 0)
        return "";
    const std::string folder = value.substr(0, cut);
    // The data file must still be there, so an entry left behind by a deleted installation is not
    // taken for a present one.
    return folder.front() == '/' && HasFile(folder, "MajorChannels.dat") ? folder + "/" : "";
}

std::string SetupFlow::FolderFromField(const std::string& text)
{
    std::string path = text;
    // Only the user's own "~" is expanded; "~name" stays as typed and is refused below for not
    // starting with "/". With HOME at /home/u, "~/apps/" becomes "/home/u/apps".
    if (path == "~" || path.starts_with("~/")) {
        const std::string home = Home();
        if (home.empty())
            return "";
        path = home + path.substr(1);
    }
    if (path.empty() || path.front() != '/')
        return "";
    // One trailing separator goes, as the field's default has one.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

int SetupFlow::ProgressWidth(uint64_t done, uint64_t total)
{
    // This also keeps the division below from dividing by zero.
    if (total == 0)
        return kBandWidth;
    if (done >= total)
        return kBandWidth;
    // Multiplied before dividing, since done / total alone would be 0 until the end.
    return int(done * kBandWidth / total);
}

int SetupFlow::Box(const std::string& text, const char* caption, UINT type)
{
    return ::MessageBox(m_owner, text.c_str(), caption, type);
}

bool SetupFlow::MakeFolders(bool fresh, int& exitCode)
{
    (void)fresh;
    // A path beyond what the system takes would fail half-way; say so before anything is made.
    if (m_folder.size() + 2 * (PayloadDirectory::kMaxName + 1) >= PATH_MAX) {
        // The test adds 80 bytes: a sub-folder and a file name of 39 each, with a separator for
        // both. Where PATH_MAX is 4096, a folder of 4016 bytes is the first one refused.
        Box(std::string(kInvalidFolder) + "\n\n(The folder name is too long.)", "Invalid folder", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Install has made sure that the path starts with "/" and is more than that, so a slash is
    // found. "/opt/kestrin" splits into "/opt" and "kestrin", while "/kestrin" has the root as its
    // parent.
    const std::size_t slash = m_folder.rfind('/');
    FolderHandle parent;
    if (!parent.Open(slash == 0 ? "/" : m_folder.substr(0, slash), TRUE)) {
        Box(std::string(kInvalidFolder) + "\n\n(" + std::strerror(parent.GetErrno()) + ")", "Invalid folder",
            MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::string name = m_folder.substr(slash + 1);
    // Making the folder is itself the test of whether it exists, which leaves no gap between
    // asking and making.
    if (mkdirat(parent.Fd(), name.c_str(), 0755) != 0) {
        // Saved at once, as the calls made for the message may change errno.
        const int error = errno;
        if (error != EEXIST) {
            Box(std::string(kInvalidFolder) + "\n\n(" + std::strerror(error) + ")", "Invalid folder",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        // EEXIST says only that the name is taken, perhaps by a plain file, so the open below
        // still has to succeed after a Yes.
        if (Box(kFolderExists, "Folder already exists", MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return false;
    }
    // The write test goes through the open handle, so it is about the very folder that the files
    // will go into.
    if (!m_handle.Open(m_folder, FALSE) || faccessat(m_handle.Fd(), ".", W_OK, 0) != 0) {
        Box(std::string(kInvalidFolder) + "\n\n(" + std::strerror(m_handle.IsOpen() ? errno : m_handle.GetErrno()) + ")",
            "Invalid folder", MB_OK | MB_ICONWARNING);
        return false;
    }
    for (const char* sub : kSubFolders) {
        FolderHandle at;
        const FolderHandle* parentOf = &m_handle;
        FolderHandle level;
        for (const std::string& part : PayloadDirectory::FolderParts(sub)) {
            // Each part is opened below the one before: for "Tutorial\IRC", level becomes Tutorial
            // and moves to at, and IRC is then opened below at.
            if (!level.OpenSub(*parentOf, part, TRUE)) {
                Box(kSubFolderProblem, "Unexpected error", MB_OK);
                // The main folder exists by now, so this counts as a failed installation and no
                // longer as a refused folder.
                exitCode = 1;
                return false;
            }
            at = std::move(level);
            parentOf = &at;
        }
    }
    return true;
}

bool SetupFlow::ExtractAll()
{
    PayloadFiles files(m_programPath);
    const uint64_t total = m_directory.TotalSize();
    uint64_t done = 0;
    const auto& entries = m_directory.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PayloadEntry& entry = entries[i];
        // Done before the entry is unpacked, so that the space held by an earlier, killed attempt
        // is free again.
        PayloadFiles::RemoveLeftovers(entry, m_handle);
        if (m_observer)
            m_observer->Status(1, true);
        // Counted once per entry, outside the retry loops, so repeated attempts do not push the
        // progress past its share.
        done += entry.size;
        // Each Yes reads the entry again from its start. Another answer ends the installation, and
        // the files already unpacked remain.
        while (!files.ReadPayloadFile(entry))
            if (Box(kExtractProblem, "File extraction error", MB_YESNO) != IDYES)
                return false;
        if (m_observer) {
            m_observer->Status(1, false);
            m_observer->Status(2, true);
        }
        // A retry inflates the bytes still in the buffer, without going back to the installer's
        // file.
        while (!files.InflatePayloadFile(entry, m_handle))
            if (Box(kInflateProblem, "File extraction error", MB_YESNO) != IDYES)
                return false;
        if (m_observer) {
            m_observer->Status(2, false);
            // The bar moves by compressed bytes once a file is in place: with sizes 100 and 300,
            // the first file takes it to a quarter of its width.
            m_observer->Progress(ProgressWidth(done, total));
            m_observer->Extracted(i);
        }
    }
    return true;
}

bool SetupFlow::AddMenuEntry(std::string& entryPath)
{
    const std::string data = DataHome();
    FolderHandle applications;
    if (data.empty() || !applications.Open(data + "/applications", TRUE))
        return false;
    // An icon given by name, without a path, is looked up in the icon themes, hicolor among them,
    // where the copy below goes. Without a kestrin.png in the payload the entry still carries this
    // name.
    std::string icon = "kestrin";
    if (HasFile(m_folder, "kestrin.png")) {
        std::ifstream in(m_folder + "/kestrin.png", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        FolderHandle icons;
        const std::string iconFolder = data + "/icons/hicolor/48x48/apps";
        // This comes before the entry is written, so a failure leaves no menu entry and entryPath
        // as it was.
        if (!icons.Open(iconFolder, TRUE) || !WriteWhole(iconFolder + "/kestrin.png", bytes.str(), 0644))
            return false;
    }
    entryPath = data + "/applications/kestrin.desktop";
    // Exec is a command line and needs quoting and "%" doubled, whereas Path is a plain string and
    // takes just the string escapes.
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Kestrin\nComment=Kestrin 1.5\nExec=" +
                              ExecArgument(m_folder + "/kestrin") + "\nPath=" + DesktopString(m_folder) + "\nIcon=" +
                              icon + "\nTerminal=false\nCategories=Network;IRCClient;\n";
    if (!WriteWhole(entryPath, entry, 0644)) {
        // The path goes into the uninstall command, which must not name an entry that was not
        // written.
        entryPath.clear();
        return false;
    }
    return true;
}

bool SetupFlow::WriteInstalledList()
{
    std::string list;
    // The list comes from the directory, not from the disk, so a Kestrin.reg in the payload is
    // listed although Install has deleted it by then. A file a.txt in Logs gives the line
    // "Logs\a.txt".
    for (const PayloadEntry& entry : m_directory.Entries())
        list += (entry.folder.empty() ? "" : entry.folder + "\\") + entry.name + "\n";
    FileReplacement out;
    return out.BeginAt(m_handle.Fd(), kInstalledList, 0644, FALSE) && out.Write(list.data(), list.size()) &&
           out.Commit();
}

bool SetupFlow::WriteUninstallEntry(const std::string& entryPath)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::string name = "Orvanne Kestrin 1.5";
    // The fields after the program's name are told apart by their commas alone, so empty ones keep
    // theirs. Without a menu entry the command ends in four commas after the uninstall key.
    const std::string command = m_folder + "/" + kUninstaller + " " + m_folder + "," + kSettingsKey + "," +
                                kUninstallKey + ",,," + entryPath + ",";
    // The flush is tried once both values are set. If a step fails, the key stays with what it has
    // so far, and false makes OfferStart speak of manual removal.
    const bool ok =
        RegSetValueEx(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()), DWORD(name.size() + 1)) ==
            ERROR_SUCCESS &&
        RegSetValueEx(key, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                      DWORD(command.size() + 1)) == ERROR_SUCCESS &&
        RegFlushKey(key) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void SetupFlow::OfferStart(bool menuEntry, bool uninstallEntry)
{
    // A missing menu or uninstall entry does not undo the installation; it only changes what the
    // user is told here.
    std::string text = "The program installation is complete.\n\n";
    text += uninstallEntry ? "Should you later wish to uninstall the program, you can do so by running "
                             "kestrin-uninstall in its folder.\n\n"
                           : "There was a problem creating the uninstall information, so if you want to uninstall "
                             "the program you will have to do so manually.\n\n";
    text += menuEntry ? "In future you can run the program from the applications menu of your desktop.\n\n"
                      : "In future you can run the program by opening the " + m_folder +
                            " folder and double-clicking the program icon.\n\n";
    text += "Would you like to run the program now?";
    if (Box(text, "Installation complete", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::string program = m_folder + "/kestrin";
    STARTUPINFO startup{};
    PROCESS_INFORMATION process{};
    // The program starts with its own folder as the current directory. If it cannot be started the
    // user gets a box, and Install still returns 0.
    if (!CreateProcess(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &startup,
                       &process))
        Box("There was a problem running the program for you. Try running it yourself.", "Program load failure",
            MB_OK | MB_ICONWARNING);
}

int SetupFlow::Install(const std::string& typed, bool fresh)
{
    m_folder = FolderFromField(typed);
    // An empty result covers a relative path and a "~" with no home folder. The root is refused as
    // well, having no name of its own to create.
    if (m_folder.empty() || m_folder == "/") {
        Box(kInvalidFolder, "Invalid folder", MB_OK | MB_ICONWARNING);
        return -1;
    }
    // The program's files name their folders with backslashes between parts, so a folder whose
    // own name holds one could not be found again once installed.
    if (m_folder.find('\\') != std::string::npos) {
        Box(std::string(kInvalidFolder) + "\n\n(A folder name may not contain \"\\\".)", "Invalid folder",
            MB_OK | MB_ICONWARNING);
        return -1;
    }
    // MakeFolders changes this to 1 only when the sub-folders fail, so a refused or declined
    // folder returns -1.
    int exitCode = -1;
    if (!MakeFolders(fresh, exitCode))
        return exitCode;
    if (!ExtractAll())
        return 1;

    RegImport import;
    const std::string settings = m_folder + "/Kestrin.reg";
    // A fresh installation takes in all the settings, while one over an earlier copy ends at the
    // first "!" line and leaves alone what the lines after it would set.
    if (!import.ImportRegFile(settings, !fresh)) {
        Box(kRegistryProblem, "Registry set failure", MB_OK);
        return 1;
    }
    // Removed only after a good import; when that fails, the file stays in the folder.
    unlink(settings.c_str());

    // Stays empty when the user declines or the entry fails, and then becomes an empty field in
    // the uninstall command.
    std::string entryPath;
    bool menuEntry = false;
    if (Box(kAddToMenu, "Add to Programs menu?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        menuEntry = AddMenuEntry(entryPath);
        if (!menuEntry)
            Box(kMenuProblem, "Problem", MB_OK);
    }
    // Written last: an install cut short before here is not claimed as one.
    const bool uninstallEntry = WriteInstalledList() && WriteUninstallEntry(entryPath);
    // The file list is written before the uninstall entry, and without the list no entry is made,
    // so uninstallEntry is true only when both exist.
    OfferStart(menuEntry, uninstallEntry);
    return 0;
}
