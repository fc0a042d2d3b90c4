// The client writes Windows-style paths ("logs\\x.txt", "Script files\\",
// "c:\\foo"); every file function of the platform passes them through MapPath.
#pragma once

#include "base/String.h"
#include "base/Types.h"

// "\" and "/" both separate; a leading drive ("c:") stands for the root; each
// component that exists is found without regard to case (an exact match wins;
// among several others the first in byte order); the rest is kept as written,
// so new files are created as named. A trailing separator is kept.
CString MapPath(LPCTSTR path);

// For the platform's file functions: the error number for a failed call on a
// mapped path. ENOENT becomes ERROR_PATH_NOT_FOUND when the folder that should
// hold the path does not exist, ERROR_FILE_NOT_FOUND otherwise.
DWORD PathErrnoToError(int errnoValue, const CString& nativePath);
void SetLastErrorForPath(int errnoValue, const CString& nativePath);

// The file: URL of a path (mapped, made absolute against the current folder), every byte but
// letters, digits, "-._~" and "/" written as %XX.
CString FileUrl(LPCTSTR path);
// The system path that a file: URL names, without its "#fragment" or "?query"; FALSE for
// anything else than a file: URL of this machine.
BOOL PathFromFileUrl(LPCTSTR url, CString* path);
