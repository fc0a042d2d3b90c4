/*
 * Provides Windows-style folder and file calls on top of POSIX ones. Most follow one path: MapPath
 * turns the caller's path into a native one, a system call does the work, and a failure is
 * translated from errno into the last error. CopyContents does the byte copying for CopyFile and
 * for moves between file systems, and returns an errno value so that its callers choose the
 * report. MoveTarget and Culprit serve both move calls, and CopyFile uses Culprit too.
 */
#include "base/FileSystem.h"

#include "base/LastError.h"
#include "base/Library.h"
#include "base/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The path a failed two-path call should be reported against: the source when
// it is missing, else the target.
const CString& Culprit(int e, const CString& from, const CString& to)
{
    struct stat st;
    // ENOENT with the source present means that something on the way to the target is missing.
    if (e == ENOENT && lstat(from, &st) == 0) return to;
    return from;
}

// Copies a regular file's bytes and permissions; returns 0 or an errno value.
// A failed copy removes the partial target, so nothing half-written is left.
int CopyContents(const std::string& from, const std::string& to, bool failIfExists)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(in);
        return e;
    }
    // O_EXCL makes the check for an existing target and its creation one step. The mode applies
    // only to a file created here, less the umask; an existing target keeps its own.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                         st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        close(in);
        return e;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) { error = errno; break; }
        if (got == 0) break;
        // One write may take only part of the buffer, so this repeats from where it stopped until
        // all bytes read are written.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) { error = errno; break; }
            done += put;
        }
        if (error) break;
    }
    close(in);
    // Some file systems report a failed write only at close, so this result counts as well, unless
    // an earlier error is already held.
    if (close(out) != 0 && !error) error = errno;
    if (error) unlink(to.c_str());
    return error;
}

// Where MoveFile puts a file. A new name that differs from the file's own only
// by case maps onto the file itself; the name as written is what is meant.
CString MoveTarget(const CString& from, LPCTSTR newPath)
{
    CString to = MapPath(newPath);
    // With "Data.txt" on disk and "data.txt" asked for, MapPath can return the existing spelling,
    // equal to from. The code below then joins the folder to the name as written, so the rename
    // changes the case.
    if (to != from)
        return to;
    const std::string_view written(newPath);
    const std::size_t cut = written.find_last_of("\\/");
    const std::string_view name = written.substr(cut == std::string_view::npos ? 0 : cut + 1);
    const std::size_t slash = to.str().rfind('/');
    if (name.empty() || slash == std::string::npos)
        return to;
    return CString(to.str().substr(0, slash + 1) + std::string(name));
}

}  // namespace

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer)
{
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    const std::size_t length = std::strlen(cwd);
    DWORD result;
    // The comparison is strict to leave room for the terminator: "/tmp" has length 4 and needs a
    // buffer of 5. With 4 nothing is copied and 5 is returned.
    if (buffer && length < bufferLength) {
        std::memcpy(buffer, cwd, length + 1);
        result = DWORD(length);
    } else {
        result = DWORD(length + 1);
    }
    std::free(cwd);
    return result;
}

BOOL SetCurrentDirectory(LPCTSTR path)
{
    const CString native = MapPath(path);
    if (chdir(native) != 0) {
        SetLastErrorForPath(errno, native);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR path, LPVOID)
{
    const CString native = MapPath(path);
    if (mkdir(native, 0777) != 0) {
        SetLastErrorForPath(errno, native);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCTSTR path)
{
    const CString native = MapPath(path);
    if (unlink(native) != 0) {
        SetLastErrorForPath(errno, native);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath)
{
    const CString from = MapPath(existingPath);
    const CString to = MoveTarget(from, newPath);
    // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step as the move, so
    // no other program can slip a file in between.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return TRUE;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // The file system cannot refuse to replace: check first.
        struct stat st;
        if (lstat(to, &st) == 0) e = EEXIST;
        else e = rename(from, to) == 0 ? 0 : errno;
    }
    // A rename cannot cross file systems. Regular files are copied instead; folders and links keep
    // the EXDEV failure.
    if (e == EXDEV) {
        struct stat st;
        if (lstat(from, &st) == 0 && S_ISREG(st.st_mode)) {
            e = CopyContents(from.str(), to.str(), true);
            if (e == 0 && unlink(from) != 0) {
                e = errno;
                // The source could not be removed, so the copy is taken back and the file does not
                // end up in both places.
                unlink(to);
            }
        }
    }
    if (e == 0) return TRUE;
    SetLastErrorForPath(e, Culprit(e, from, to));
    return FALSE;
}

BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags)
{
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFile(existingPath, newPath);
    const CString from = MapPath(existingPath);
    const CString to = MoveTarget(from, newPath);
    // There is no copy fallback here: across file systems this fails, because a copy could not
    // replace the target in one step.
    if (rename(from, to) == 0) return TRUE;
    const int e = errno;
    SetLastErrorForPath(e, Culprit(e, from, to));
    return FALSE;
}

BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists)
{
    const CString from = MapPath(existingPath);
    const CString to = MapPath(newPath);
    const int e = CopyContents(from.str(), to.str(), failIfExists);
    if (e == 0) return TRUE;
    // Copying reports an existing target with a code of its own, so EEXIST does not go through the
    // general translation.
    if (e == EEXIST)
        SetLastError(ERROR_FILE_EXISTS);
    else
        SetLastErrorForPath(e, Culprit(e, from, to));
    return FALSE;
}

DWORD GetFileAttributes(LPCTSTR path)
{
    const CString native = MapPath(path);
    struct stat st;
    if (stat(native, &st) != 0) {
        SetLastErrorForPath(errno, native);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (access(native, W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // The normal flag stands alone: it is returned only when neither of the other two was set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreatePrivateTempFolder(CString& folder)
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps back() below from being called on an empty
    // string.
    std::string pattern = base && *base ? base : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "kestrin-XXXXXX";
    // mkdtemp creates the folder with mode 0700 and overwrites the six X characters in place, so
    // pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        SetLastErrorForPath(errno, CString(pattern));
        return FALSE;
    }
    folder = CString(pattern);
    return TRUE;
}

CString GetProgramFolder()
{
    std::string folder;
    if (const char* home = std::getenv("KESTRIN_HOME"); home && *home) {
        folder = MapPath(home).str();
        // A relative setting is resolved against the current folder at the time of this call, so a
        // later SetCurrentDirectory changes the answer.
        if (folder.front() != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) folder = std::string(cwd) + "/" + folder;
        }
    } else {
        char exe[4096];
        const DWORD length = GetModuleFileName(nullptr, exe, sizeof exe);
        folder.assign(exe, length);
        const std::size_t slash = folder.rfind('/');
        // "/opt/app/run" becomes "/opt/app". For "/run" nothing is left, and the return below
        // turns that into "/".
        folder.resize(slash == std::string::npos ? 0 : slash);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return CString(folder.empty() ? std::string("/") : folder);
}
