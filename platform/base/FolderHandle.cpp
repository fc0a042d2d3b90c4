/*
 * Owns one directory descriptor, which is opened from a path by Open or from a parent handle by
 * OpenSub. Both close what was held before, and a failure leaves the handle closed with its errno
 * value in m_errno; the last error is not set here.
 */
#include "base/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_errno = other.m_errno;
        // The source gives up its descriptor, or both destructors would close the same number.
        other.m_fd = -1;
    }
    return *this;
}

BOOL FolderHandle::Open(const std::string& nativePath, BOOL create)
{
    Close();
    if (nativePath.empty())
        return Fail(ENOENT);
    if (create) {
        // Each missing level, from the top down; one that exists already is fine.
        for (std::size_t slash = nativePath.find('/', 1);; slash = nativePath.find('/', slash + 1)) {
            // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b" once
            // no slash is left.
            const std::string level = nativePath.substr(0, slash);
            if (!level.empty() && mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
                return Fail(errno);
            if (slash == std::string::npos)
                break;
        }
    }
    m_fd = open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_fd >= 0 ? (m_errno = 0, TRUE) : Fail(errno);
}

BOOL FolderHandle::OpenSub(const FolderHandle& parent, const std::string& name, BOOL create)
{
    Close();
    if (!parent.IsOpen())
        return Fail(EBADF);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return Fail(EINVAL);
    if (create && mkdirat(parent.m_fd, name.c_str(), 0755) != 0 && errno != EEXIST)
        return Fail(errno);
    // O_NOFOLLOW covers the case where mkdirat found the name taken by a link.
    m_fd = openat(parent.m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return m_fd >= 0 ? (m_errno = 0, TRUE) : Fail(errno);
}

void FolderHandle::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

BOOL FolderHandle::Fail(int errnoValue)
{
    Close();
    m_errno = errnoValue;
    return FALSE;
}
