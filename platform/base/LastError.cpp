/*
 * Holds a last-error number and an optional detail text per thread, and turns error numbers into
 * readable sentences. GetErrorText asks the built-in table first, then the lookups that other
 * parts registered, and falls back to a numbered message. The setters replace number and detail
 * together, so a detail does not outlive the error it describes. The list of lookups is shared by
 * all threads and guarded by g_lookupsLock.
 */
#include "base/LastError.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;
// Extra text for t_lastError, empty when there is none.
thread_local std::string t_detail;

// Gives nullptr for a number it does not know, which sends GetErrorText on to the registered
// lookups.
const char* BaseText(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "The function is not valid here.";
    case ERROR_FILE_NOT_FOUND: return "The file could not be found.";
    case ERROR_PATH_NOT_FOUND: return "The path could not be found.";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many files are open.";
    case ERROR_ACCESS_DENIED: return "Access was denied.";
    case ERROR_INVALID_HANDLE: return "The handle is not valid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "There is not enough memory for this operation.";
    case ERROR_NOT_SAME_DEVICE: return "The file cannot be moved to another disk.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_WRITE_PROTECT: return "The medium is write-protected.";
    case ERROR_SEEK: return "The position in the file could not be set.";
    case ERROR_GEN_FAILURE: return "The operation failed.";
    case ERROR_SHARING_VIOLATION: return "The file is in use by another process.";
    case ERROR_HANDLE_EOF: return "The end of the file was reached.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_FILE_EXISTS: return "The file already exists.";
    case ERROR_INVALID_PARAMETER: return "A parameter is not valid.";
    case ERROR_BROKEN_PIPE: return "The pipe has been closed.";
    case ERROR_DISK_FULL: return "The disk is full.";
    case ERROR_INSUFFICIENT_BUFFER: return "The buffer is too small for the data.";
    case ERROR_INVALID_NAME: return "The file name, folder name or volume label is not valid.";
    case ERROR_MOD_NOT_FOUND: return "The library could not be loaded.";
    case ERROR_PROC_NOT_FOUND: return "The library does not export the requested function.";
    case ERROR_NEGATIVE_SEEK: return "The position in the file would be before its start.";
    case ERROR_DIR_NOT_EMPTY: return "The folder is not empty.";
    case ERROR_ALREADY_EXISTS: return "A file or folder of that name already exists.";
    case ERROR_BAD_EXE_FORMAT: return "The file is not a program or library that can be run here.";
    case ERROR_FILENAME_EXCED_RANGE: return "The file name or path is too long.";
    case ERROR_DIRECTORY: return "The folder name is not valid.";
    case ERROR_IO_DEVICE: return "A device error stopped the operation.";
    }
    return nullptr;
}

std::mutex g_lookupsLock;
std::vector<ErrorTextLookup> g_lookups;

const char* RegisteredText(DWORD code)
{
    // The lock stays held while the lookups run, and std::mutex is not recursive: a lookup must
    // not call RegisterErrorTexts, nor GetErrorText for a number BaseText does not know.
    std::lock_guard<std::mutex> guard(g_lookupsLock);
    // Lookups are asked in order of registration and the first text wins.
    for (ErrorTextLookup lookup : g_lookups)
        if (const char* text = lookup(code)) return text;
    return nullptr;
}

}  // namespace

void RegisterErrorTexts(ErrorTextLookup lookup)
{
    if (!lookup) return;
    std::lock_guard<std::mutex> guard(g_lookupsLock);
    // A lookup registered twice is kept once, so repeated calls do not lengthen the list.
    for (ErrorTextLookup known : g_lookups)
        if (known == lookup) return;
    g_lookups.push_back(lookup);
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
    t_detail.clear();
}

void SetLastErrorWithDetail(DWORD code, const char* detail)
{
    t_lastError = code;
    // The text is copied, so the caller may pass a local buffer; a null detail counts as none.
    t_detail = detail ? detail : "";
}

CString GetErrorText(DWORD code)
{
    CString text;
    if (const char* base = BaseText(code))
        text = base;
    else if (const char* registered = RegisteredText(code))
        text = registered;
    else
        text.Format("Unknown error %u.", unsigned(code));
    // The detail fits only the error it came with. With last error 126 and detail "x.so", code 126
    // gives "The library could not be loaded. (x.so)", while code 5 gives just its own sentence.
    if (code == t_lastError && !t_detail.empty())
        text += " (" + CString(t_detail) + ")";
    return text;
}

// Several errno values share one number, so the mapping cannot be reversed: ENOSPC, EDQUOT and
// EFBIG all become ERROR_DISK_FULL.
DWORD ErrnoToError(int e)
{
    switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ESPIPE:
    case EOVERFLOW: return ERROR_SEEK;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case EIO: return ERROR_IO_DEVICE;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    }
    return ERROR_GEN_FAILURE;
}

void SetLastErrorFromErrno(int e)
{
    const DWORD code = ErrnoToError(e);
    // No case of ErrnoToError returns ERROR_GEN_FAILURE, so here it marks an errno without an
    // equivalent.
    if (code == ERROR_GEN_FAILURE) {
        char buffer[256];
        SetLastErrorWithDetail(code, strerror_r(e, buffer, sizeof buffer));  // GNU form: returns the text
    }
    else
        SetLastError(code);
}
