// The calling thread's last-error value and the texts shown for error numbers.
#pragma once

#include "base/String.h"
#include "base/Types.h"

// Error numbers, as the client checks and shows them.
enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_NOT_SAME_DEVICE = 17,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_SEEK = 25,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_HANDLE_EOF = 38,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BROKEN_PIPE = 109,
    ERROR_DISK_FULL = 112,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_INVALID_NAME = 123,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
    ERROR_NEGATIVE_SEEK = 131,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_DIRECTORY = 267,
    ERROR_IO_DEVICE = 1117,
};

DWORD GetLastError();
// Also forgets any detail text a platform call left with the previous error.
void SetLastError(DWORD code);

// A readable text for an error number. When code is the calling thread's last
// error and the failing call left a detail (the loader's message, say), the
// detail is appended in brackets.
CString GetErrorText(DWORD code);

// Other parts of the platform (sockets, the registry) add the texts of their
// own error numbers: a lookup gives nullptr for numbers it does not know.
using ErrorTextLookup = const char* (*)(DWORD code);
void RegisterErrorTexts(ErrorTextLookup lookup);

// For the platform's own calls: set the last error with a detail text, or from
// an errno value (ENOENT, EACCES, ... become the numbers above; an errno without
// an equivalent becomes ERROR_GEN_FAILURE with the system's text as detail).
void SetLastErrorWithDetail(DWORD code, const char* detail);
DWORD ErrnoToError(int errnoValue);
void SetLastErrorFromErrno(int errnoValue);
