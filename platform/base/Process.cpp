/*
 * Starts other programs and reports when they end. CreateProcess splits a Windows command line
 * into program and arguments, while StartProgram and StartFromPath take them ready made; all three
 * find the file, call Spawn and hand the pid to Reap. Reap creates the ProcessObject and a
 * detached thread that waits for the program, stores its exit code and signals the object. The
 * handles returned refer to that object, so WaitForSingleObject and GetExitCodeProcess learn of
 * the end from it.
 */
#include "base/Process.h"

#include "base/CommandLine.h"
#include "base/Cp1252.h"
#include "base/LastError.h"
#include "base/Path.h"
#include "base/ProcessStart.h"
#include "base/WaitableObject.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

class ProcessObject : public WaitableObject {
public:
    // Written by the reaper thread and read by others, hence atomic; it is final once the object
    // is signalled.
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool HasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

bool IsWindowsPath(std::string_view text)
{
    return text.find('\\') != std::string_view::npos || HasDrive(text);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool EndsWithExe(std::string_view name)
{
    if (name.size() < 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && Cp1252ToLower(tail[1]) == 'e' && Cp1252ToLower(tail[2]) == 'x' &&
           Cp1252ToLower(tail[3]) == 'e';
}

// The first of the names found in a folder of PATH, or "".
std::string FindAlongPath(const std::vector<std::string>& names)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to these folders; a PATH that is set but empty finds nothing.
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;  // never the current folder
        // All names are tried in one folder before the next, so the order of PATH counts more than
        // the order of names.
        for (const std::string& name : names) {
            const std::string candidate = folder + "/" + name;
            if (IsFile(candidate)) return candidate;
        }
    }
    return {};
}

// The system path of the program named, or "" when there is no such file.
std::string FindProgram(const std::string& program)
{
    std::vector<std::string> names{program};
    // "tool.exe" is tried as written first and then as "tool", the usual form of a native
    // program's name.
    if (EndsWithExe(program)) names.push_back(program.substr(0, program.size() - 4));
    const bool bare = program.find_first_of("\\/") == std::string::npos && !HasDrive(program);
    for (const std::string& name : names) {
        const std::string native = MapPath(name.c_str()).str();
        // A bare name is looked for in the current folder first, and along PATH only if that
        // fails; "./" marks it as a path.
        if (IsFile(native)) return bare ? "./" + native : native;
    }
    return bare ? FindAlongPath(names) : std::string();
}

// Splits off the program when no application name is given; returns the rest.
std::string_view TakeProgram(std::string_view line, std::string& program)
{
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        program = std::string(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
        return close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
    }
    std::size_t firstEnd = line.size();
    for (std::size_t i = 0; i < line.size(); ++i)
        if (IsBlank(line[i])) {
            firstEnd = i;
            break;
        }
    // An unquoted name may contain blanks, so ever longer prefixes are tried until one is a file.
    // For "my tool.exe -v" these start with "my" and "my tool.exe"; if the second exists, " -v" is
    // returned.
    for (std::size_t end = firstEnd; end <= line.size(); ++end) {
        if (end < line.size() && !IsBlank(line[end])) continue;
        if (end > 0 && IsBlank(line[end - 1])) continue;
        const std::string candidate(line.substr(0, end));
        if (!FindProgram(candidate).empty()) {
            program = candidate;
            return line.substr(end);
        }
    }
    // Nothing was found, so the first word becomes the program and CreateProcess reports the error
    // for it. A blank line leaves program empty, which CreateProcess refuses.
    program = std::string(line.substr(0, firstEnd));
    return line.substr(firstEnd);
}

// The command line after a leading copy of the application name, or after its first word.
std::string_view SkipApplication(std::string_view line, std::string_view application)
{
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    const auto startsWith = [](std::string_view text, std::string_view prefix) {
        if (text.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (Cp1252ToLower(text[i]) != Cp1252ToLower(prefix[i])) return false;
        return true;
    };
    // The match must end at a blank or the end of the line, or "tool" would also match the start
    // of "toolbox".
    if (startsWith(line, application) && (line.size() == application.size() || IsBlank(line[application.size()])))
        return line.substr(application.size());
    // The same for a quoted copy: with a 3-character application, index 4 must hold the closing
    // quote and the result starts at index 5.
    if (!line.empty() && line.front() == '"' && startsWith(line.substr(1), application) &&
        line.size() > application.size() + 1 && line[application.size() + 1] == '"')
        return line.substr(application.size() + 2);
    // Otherwise drop the first word, quotes grouping.
    bool quoted = false;
    std::size_t i = 0;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
        if (line[i] == '"') quoted = !quoted;
        ++i;
    }
    return line.substr(i);
}

std::string ParameterFor(const CString& word)
{
    if (!IsWindowsPath(word.view())) return word.str();
    const std::string native = MapPath(word).str();
    struct stat st;
    // A word is replaced by its native path only when something exists there, so text that merely
    // contains a backslash reaches the program unchanged.
    return lstat(native.c_str(), &st) == 0 ? native : word.str();
}

DWORD NotFoundError(const std::string& program)
{
    // A bare name was searched for in several folders, so no single missing folder can be blamed.
    if (program.find_first_of("\\/") == std::string::npos && !HasDrive(program)) return ERROR_FILE_NOT_FOUND;
    return PathErrnoToError(ENOENT, MapPath(program.c_str()));
}

// Spawns and returns the pid, or -1 with the last error set.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    // The pointers refer to the strings of program and arguments, which must stay unchanged until
    // posix_spawn returns; the final nullptr ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, while standard output and error are inherited. Descriptors from 3
    // up are closed so that the program does not hold this process's files or sockets open.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals and the signal mask are inherited across exec, so these signals go back to
    // their defaults and the empty mask leaves nothing blocked.
    for (int s : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the defaults take effect only through their flags. POSIX_SPAWN_SETSID gives the
    // program its own session, apart from the caller's terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastErrorForPath(error, CString(program));
        return -1;
    }
    return pid;
}

// The reaper collects the exit status, so no ended program is left as a zombie,
// whether or not anyone waits for it.
std::shared_ptr<ProcessObject> Reap(pid_t pid)
{
    auto object = std::make_shared<ProcessObject>();
    // The captured shared pointer keeps the object alive until the program has ended, even when
    // all its handles are closed.
    std::thread([object, pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137, as shells report it.
        object->exitCode = WIFEXITED(status) ? DWORD(WEXITSTATUS(status))
                           : WIFSIGNALED(status) ? DWORD(128 + WTERMSIG(status))
                                                 : DWORD(1);
        // Must follow the store: GetExitCodeProcess reads exitCode as final once the object is
        // signalled.
        object->Signal();
    }).detach();
    return object;
}

}  // namespace

// The unnamed parameters have no effect, startup information included; the program gets this
// process's environment.
BOOL CreateProcess(LPCTSTR applicationName, LPCTSTR commandLine, LPVOID, LPVOID, BOOL, DWORD, LPVOID,
                   LPCTSTR currentDirectory, LPSTARTUPINFO, LPPROCESS_INFORMATION processInformation)
{
    std::string program;
    std::string_view rest;
    // rest becomes a view into line, so line has to live until the arguments are split.
    const std::string line = commandLine ? commandLine : "";
    if (applicationName && *applicationName) {
        program = applicationName;
        rest = SkipApplication(line, program);
    } else {
        rest = TakeProgram(line, program);
    }
    if (program.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string native = FindProgram(program);
    if (native.empty()) {
        SetLastError(NotFoundError(program));
        return FALSE;
    }
    if (access(native.c_str(), X_OK) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }

    std::string folder;
    if (currentDirectory && *currentDirectory) {
        folder = MapPath(currentDirectory).str();
        struct stat st;
        // Checked before the spawn, so that a bad folder gives ERROR_DIRECTORY rather than an
        // error about the program.
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }

    std::vector<std::string> arguments;
    for (const CString& word : SplitCommandLine(std::string(rest).c_str())) arguments.push_back(ParameterFor(word));

    const pid_t pid = Spawn(native, arguments, folder);
    if (pid < 0) return FALSE;

    auto object = Reap(pid);
    if (processInformation) {
        // Both handles refer to the one object, so waiting on either works, and each needs its own
        // CloseHandle.
        processInformation->hProcess = NewHandle(object);
        processInformation->hThread = NewHandle(object);
        processInformation->dwProcessId = DWORD(pid);
        processInformation->dwThreadId = DWORD(pid);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    auto object = HandleObjectOf<ProcessObject>(process);
    if (!object) return FALSE;
    // Reap stores no code above 255, so STILL_ACTIVE (259) cannot be mistaken for a real exit
    // code.
    if (exitCode) *exitCode = object->IsSignalled() ? object->exitCode.load() : DWORD(STILL_ACTIVE);
    return TRUE;
}

// Looks only along PATH: the current folder is not tried on its own, and the arguments are passed
// on as given.
HANDLE StartFromPath(const char* name, const std::vector<std::string>& arguments)
{
    const std::string program = name ? FindAlongPath({name}) : std::string();
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const pid_t pid = Spawn(program, arguments, {});
    return pid < 0 ? nullptr : NewHandle(Reap(pid));
}

// Finds the program as CreateProcess does but passes the arguments on unmapped, and the program
// starts in the caller's current folder.
HANDLE StartProgram(const char* program, const std::vector<std::string>& arguments)
{
    const std::string name = program ? program : "";
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string native = FindProgram(name);
    if (native.empty()) {
        SetLastError(NotFoundError(name));
        return nullptr;
    }
    if (access(native.c_str(), X_OK) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const pid_t pid = Spawn(native, arguments, {});
    return pid < 0 ? nullptr : NewHandle(Reap(pid));
}
