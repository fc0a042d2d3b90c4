/*
 * Turns Windows-style paths into native ones, chooses error numbers for failed path calls, and
 * converts paths to and from file: URLs. MapPath walks a path one component at a time against the
 * real folders, asking FindNoCase when the exact spelling is missing. FileUrl builds on MapPath,
 * while PathFromFileUrl only decodes and does not check that the file exists. No state is kept
 * between calls, so a mapping reflects the disk at that moment.
 */
#include "base/Path.h"

#include "base/Cp1252.h"
#include "base/LastError.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Cp1252ToLower(a[i]) != Cp1252ToLower(b[i])) return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link with a missing target still counts as an existing
    // name.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case, or "" when none does.
std::string FindNoCase(const std::string& folder, std::string_view name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        std::string_view candidate(entry->d_name);
        // readdir promises no order; keeping the lowest name in byte order makes the choice
        // stable, so "README" wins over "Readme".
        if (SameNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best;
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

}  // namespace

CString MapPath(LPCTSTR path)
{
    if (!path) return CString();
    std::string_view rest(path);
    bool absolute = false;
    // The drive letter is dropped and the path becomes absolute: both "c:\foo" and "c:foo" give
    // "/foo".
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        absolute = true;
        rest.remove_prefix(2);
    }
    if (!rest.empty() && IsSeparator(rest.front())) absolute = true;
    const bool trailing = !rest.empty() && IsSeparator(rest.back());

    std::string native = absolute ? "/" : "";
    bool resolving = true;  // false once a component is missing: nothing below it can exist
    // With a folder "logs" on disk, "Logs\New.txt" first becomes "logs" through FindNoCase; if
    // New.txt matches nothing there, it is appended as written, giving "logs/New.txt".
    while (!rest.empty()) {
        while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        if (end == 0) break;
        std::string_view component = rest.substr(0, end);
        rest.remove_prefix(end);

        std::string next = Join(native, component);
        if (resolving && component != "." && component != ".." && !Exists(next)) {
            std::string found = FindNoCase(native, component);
            if (found.empty())
                resolving = false;
            else
                next = Join(native, found);
        }
        native = std::move(next);
    }
    if (trailing && !native.empty() && native.back() != '/') native += '/';
    return CString(std::move(native));
}

DWORD PathErrnoToError(int errnoValue, const CString& nativePath)
{
    if (errnoValue != ENOENT) return ErrnoToError(errnoValue);
    std::string folder = nativePath.str();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    // Without a slash the parent is the current folder, so just the file is missing.
    if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
    // Cuts to the parent folder: "a/b" gives "a", while "/x" keeps its slash and gives "/".
    folder.resize(slash == 0 ? 1 : slash);
    struct stat st;
    if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

void SetLastErrorForPath(int errnoValue, const CString& nativePath)
{
    const DWORD code = PathErrnoToError(errnoValue, nativePath);
    // SetLastErrorFromErrno repeats the mapping but adds the system's text as detail.
    if (code == ERROR_GEN_FAILURE)
        SetLastErrorFromErrno(errnoValue);
    else
        SetLastError(code);
}

CString FileUrl(LPCTSTR path)
{
    std::string native = MapPath(path).str();
    if (native.empty() || native.front() != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) native = std::string(cwd) + "/" + native;
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : native) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            url += '%';
            // Two hex digits, high half first: a space (0x20) becomes %20.
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    return CString(url);
}

BOOL PathFromFileUrl(LPCTSTR url, CString* path)
{
    std::string_view rest = url ? url : "";
    if (rest.size() < 5 || !SameNoCase(rest.substr(0, 5), "file:")) return FALSE;
    rest.remove_prefix(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        // An authority other than this machine names another machine's file.
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !SameNoCase(host, "localhost")) return FALSE;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Cut before decoding, so an escaped # survives as part of the name: "/a%23b#c" gives "/a#b".
    rest = rest.substr(0, rest.find_first_of("#?"));
    if (rest.empty() || rest.front() != '/') return FALSE;
    std::string decoded;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An incomplete or non-hex escape is kept literally, so "/50%" stays "/50%".
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            decoded += char(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += rest[i];
        }
    }
    // A decoded %00 would end the name early in system calls that take C strings.
    if (decoded.find('\0') != std::string::npos) return FALSE;
    if (path) *path = CString(decoded);
    return TRUE;
}
