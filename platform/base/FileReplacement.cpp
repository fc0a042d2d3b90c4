/*
 * Writes new contents beside the target and swaps them in by rename. The Begin calls drop any
 * earlier attempt and end in Create, which opens the temporary file; Write appends to it, and
 * Commit flushes, closes and renames it. m_fd and m_temp record what still has to be cleaned up,
 * and Abandon, also run by the destructor, closes and deletes just that. The RemoveLeftovers pair
 * finds stale files by the same prefix that Create builds, so the naming helpers must change
 * together.
 */
#include "base/FileReplacement.h"

#include "base/LastError.h"
#include "base/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomLetters = 6;
constexpr int kAttempts = 100;

// Random bytes for a name; when the system has none to give, a counter and the
// clock still differ from one attempt to the next (the exclusive create keeps
// a clash harmless either way).
void RandomBytes(unsigned char* out, std::size_t count)
{
    // GRND_NONBLOCK keeps this from waiting for the system's entropy pool; an error or a short
    // count falls through to the generator below.
    if (getrandom(out, count, GRND_NONBLOCK) == ssize_t(count))
        return;
    static std::atomic<unsigned long long> counter{0};
    unsigned long long seed = counter.fetch_add(0x9E3779B97F4A7C15ull) ^
                              std::chrono::steady_clock::now().time_since_epoch().count() ^
                              (unsigned long long)(getpid()) << 32;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The top byte is taken because the low bits of such a multiply-and-add generator repeat
        // after short periods.
        out[i] = (unsigned char)(seed >> 56);
    }
}

// ".name.", the start of every temporary name of fileName, cut so that the
// whole name stays within NAME_MAX.
std::string TemporaryPrefix(const std::string& fileName)
{
    // The 2 stands for the two dots. With a NAME_MAX of 255 this leaves 247 bytes of the name, and
    // 247 + 2 + 6 is 255 again.
    const std::size_t room = NAME_MAX - 2 - kRandomLetters;
    return "." + fileName.substr(0, room) + ".";
}

// ".name.XXXXXX".
std::string TemporaryName(const std::string& fileName)
{
    std::string name = TemporaryPrefix(fileName);
    unsigned char random[kRandomLetters];
    RandomBytes(random, sizeof random);
    // The terminator of kLetters is left out, which leaves 62 characters: byte 200 gives index 14,
    // the letter O.
    for (unsigned char byte : random)
        name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    // The exact length matters: for the file "a", the name ".a.b.XXXXXX" also starts with ".a."
    // but belongs to the file "a.b".
    if (name.size() != prefix.size() + kRandomLetters || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::strchr(kLetters, name[i]))
            return false;
    return true;
}

std::string FolderOf(const std::string& path)
{
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
    // folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

BOOL FileReplacement::Begin(LPCTSTR path, unsigned mode)
{
    return BeginNative(MapPath(path).str(), mode);
}

BOOL FileReplacement::BeginNative(const std::string& nativePath, unsigned mode)
{
    Abandon();
    m_target = nativePath;
    if (nativePath.empty())
        return Fail(ENOENT);
    const std::size_t slash = nativePath.rfind('/');
    m_folder = slash == std::string::npos ? std::string(".") : FolderOf(nativePath);
    // A path that ends in a slash leaves an empty name here, which Create turns down with EISDIR.
    return Create(AT_FDCWD, nativePath.substr(slash == std::string::npos ? 0 : slash + 1), mode, TRUE);
}

BOOL FileReplacement::BeginAt(int folderFd, const std::string& fileName, unsigned mode, BOOL keepMode)
{
    Abandon();
    m_target = fileName;
    m_folder.clear();
    // A slash or a dot name could lead out of folderFd, so one plain name is required.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..")
        return Fail(EINVAL);
    return Create(folderFd, fileName, mode, keepMode);
}

BOOL FileReplacement::Create(int folderFd, const std::string& fileName, unsigned mode, BOOL keepMode)
{
    if (fileName.empty())
        return Fail(EISDIR);
    m_folderFd = folderFd;
    m_fileName = fileName;
    // Names are taken in the folder; a path given whole keeps its folder part.
    const std::string folder = folderFd == AT_FDCWD && m_folder != "." ? m_folder + "/" : std::string();
    // Only a name clash is worth another try with fresh letters; other errors end the loop at
    // once.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string temp = folder + TemporaryName(fileName);
        const int fd = openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // A file that exists keeps its permissions: one the user made private stays so.
            struct stat target;
            // A path given whole is looked up through a link, so the permissions come from the
            // file behind it; in an open folder a link is not a regular file and its mode is
            // ignored.
            if (keepMode && fstatat(folderFd, (folder + fileName).c_str(), &target,
                                    folderFd == AT_FDCWD ? 0 : AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(target.st_mode))
                fchmod(fd, target.st_mode & 07777);
            else if (!keepMode)
                fchmod(fd, mode & 07777);
            m_fd = fd;
            m_temp = temp;
            // From here on both names are relative to m_folderFd and carry the same folder part,
            // so that Commit can hand them to renameat: "a/b" is written as "a/.b.XXXXXX".
            m_fileName = folder + fileName;
            m_errno = 0;
            return TRUE;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

BOOL FileReplacement::Write(const void* data, std::size_t size)
{
    if (m_fd < 0)
        return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(m_fd, bytes, size);
        // A write may take fewer bytes than offered, so the loop advances by what was accepted. A
        // result of zero counts as EIO, since retrying it could go on forever.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const int e = put < 0 ? errno : EIO;
            // The error was saved first because the cleanup may change errno. With m_temp cleared,
            // Fail then names the target instead of the temporary file.
            Abandon();
            return Fail(e);
        }
        bytes += put;
        size -= std::size_t(put);
    }
    return TRUE;
}

BOOL FileReplacement::Commit()
{
    if (m_fd < 0)
        return Fail(EBADF);
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // an incomplete file. The first error is the one kept, and the descriptor is closed either
    // way.
    int e = fsync(m_fd) == 0 ? 0 : errno;
    if (close(m_fd) != 0 && !e)
        e = errno;
    // Cleared even when close failed, so that Abandon cannot close a number that may since belong
    // to another file.
    m_fd = -1;
    if (!e && renameat(m_folderFd, m_temp.c_str(), m_folderFd, m_fileName.c_str()) != 0)
        e = errno;
    if (e) {
        unlinkat(m_folderFd, m_temp.c_str(), 0);
        m_temp.clear();
        return Fail(e);
    }
    // The temporary name is gone after the rename; clearing it keeps the destructor from deleting
    // whatever might take that name later. Failures to flush the folder are not reported, since
    // the new file is already in place.
    m_temp.clear();
    // The rename itself must reach the disk, or a crash could bring back the old file.
    if (m_folderFd != AT_FDCWD)
        fsync(m_folderFd);
    else if (const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        fsync(folder);
        close(folder);
    }
    m_errno = 0;
    return TRUE;
}

void FileReplacement::Abandon()
{
    // Both parts check their own state, so calling this twice, or after Commit, does nothing.
    // m_errno is left alone for GetErrno.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlinkat(m_folderFd, m_temp.c_str(), 0);
    m_temp.clear();
}

BOOL FileReplacement::Fail(int errnoValue)
{
    m_errno = errnoValue;
    SetLastErrorForPath(errnoValue, CString(m_temp.empty() ? m_target : m_temp));
    return FALSE;
}

BOOL FileReplacement::Replace(LPCTSTR path, const void* data, std::size_t size)
{
    FileReplacement replacement;
    // A failing step skips the rest, and the destructor then removes whatever temporary file
    // remains.
    return replacement.Begin(path) && replacement.Write(data, size) && replacement.Commit();
}

int FileReplacement::RemoveLeftovers(const std::string& nativePath)
{
    const std::size_t slash = nativePath.rfind('/');
    const int folder = open(FolderOf(nativePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    const int removed = RemoveLeftoversAt(folder, nativePath.substr(slash == std::string::npos ? 0 : slash + 1));
    close(folder);
    return removed;
}

int FileReplacement::RemoveLeftoversAt(int folderFd, const std::string& fileName)
{
    const std::string prefix = TemporaryPrefix(fileName);
    // The listing gets a descriptor of its own; the caller's stays open and where it was.
    const int listed = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success dir owns the descriptor and closedir releases it; on failure it must be closed
    // here.
    DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info;
        // Links are not followed, and folders or other special entries that happen to fit the name
        // pattern are left in place.
        if (!IsTemporaryName(name, prefix) || fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (unlinkat(dirfd(dir), name.c_str(), 0) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}
