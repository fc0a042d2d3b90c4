// Replacing a whole file so that nobody's data can be hit. The new contents go
// to a temporary file of a unique name in the target's folder (".name.XXXXXX",
// created exclusively, so it is never a file that exists, another program's
// or another writer's), are flushed to disk and renamed over the target; then
// the folder is flushed. A crash leaves the old file or the new one, whole;
// two writers each leave a whole file, the later one winning. A failure, or a
// replacement never committed, removes the temporary file and keeps the old.
// A file that exists keeps its permissions; a new one gets the mode given.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <cstddef>
#include <string>

class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { Abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file for path, which goes through MapPath. FALSE, with
    // the last error set, when it cannot be made.
    BOOL Begin(LPCTSTR path, unsigned mode = 0666);
    // The same for a path of the system, used as it is.
    BOOL BeginNative(const std::string& nativePath, unsigned mode = 0666);
    // The same for a plain name in the open folder folderFd (which must stay open until
    // Commit or Abandon); nothing on the way follows a symbolic link, and a link of that
    // name is replaced, never written through. keepMode FALSE: the new file gets mode even
    // where one exists.
    BOOL BeginAt(int folderFd, const std::string& fileName, unsigned mode, BOOL keepMode = TRUE);
    BOOL Write(const void* data, std::size_t size);
    // Puts the new contents in place; FALSE leaves the old file as it was.
    BOOL Commit();
    // Drops the new contents.
    void Abandon();

    // The errno value of the last failure, 0 after success.
    int GetErrno() const { return m_errno; }

    // Begin, Write and Commit in one.
    static BOOL Replace(LPCTSTR path, const void* data, std::size_t size);

    // Removes the temporary files that replacements of the file at this path of
    // the system left behind when their writer was killed; how many went. Only
    // for a caller that knows no writer of that file is running (one that holds
    // the lock all its writers take).
    static int RemoveLeftovers(const std::string& nativePath);
    // The same for a plain name in the open folder folderFd.
    static int RemoveLeftoversAt(int folderFd, const std::string& fileName);

private:
    BOOL Create(int folderFd, const std::string& fileName, unsigned mode, BOOL keepMode);
    BOOL Fail(int errnoValue);

    std::string m_target;    // as given, for messages
    std::string m_fileName;  // the target's name in the folder
    std::string m_temp;      // the temporary file's name in the folder
    int m_folderFd = -1;     // the folder, AT_FDCWD for a path given whole
    std::string m_folder;    // the folder's path when it was given as one
    int m_fd = -1;
    int m_errno = 0;
};
