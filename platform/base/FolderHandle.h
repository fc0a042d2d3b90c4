// An open folder, for work that must stay inside it: sub-folders are made and
// opened by name relative to it, and no symbolic link is followed on the way
// (FileReplacement::BeginAt writes files in it the same way).
#pragma once

#include "base/Types.h"

#include <string>

class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle() { Close(); }
    FolderHandle(FolderHandle&& other) noexcept : m_fd(other.m_fd), m_errno(other.m_errno) { other.m_fd = -1; }
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at a path of the system (the user's choice, links and all); create
    // makes it and its missing parents (mode 0755) first.
    BOOL Open(const std::string& nativePath, BOOL create);
    // Opens the sub-folder name (one plain name: no "/", ".", ".." or empty) of parent,
    // making it when create is set; a symbolic link of that name is refused (ELOOP/ENOTDIR).
    BOOL OpenSub(const FolderHandle& parent, const std::string& name, BOOL create);
    void Close();

    BOOL IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // The errno value of the last failure, 0 after success.
    int GetErrno() const { return m_errno; }

private:
    BOOL Fail(int errnoValue);

    int m_fd = -1;
    int m_errno = 0;
};
