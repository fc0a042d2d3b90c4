// Folders and whole-file operations. Every path goes through MapPath.
// Failures return FALSE (or INVALID_FILE_ATTRIBUTES) and set the last error.
#pragma once

#include "base/String.h"
#include "base/Types.h"

enum : DWORD {
    FILE_ATTRIBUTE_READONLY = 0x1,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF,
};

// Copies the current folder and its terminator into buffer and returns its
// length; when the buffer is too small, copies nothing and returns the size
// needed, terminator included.
DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);

// The parent folder must exist; an existing folder gives ERROR_ALREADY_EXISTS.
BOOL CreateDirectory(LPCTSTR path, LPVOID securityAttributes);
// Files only: a folder gives ERROR_ACCESS_DENIED.
BOOL DeleteFile(LPCTSTR path);
// Never replaces an existing target (ERROR_ALREADY_EXISTS); a file moves to
// another file system by copy and delete. A new name that differs only by case
// renames the file to that case.
BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath);
enum : DWORD { MOVEFILE_REPLACE_EXISTING = 0x1 };
// MoveFile, or with MOVEFILE_REPLACE_EXISTING an atomic replacement of the
// target (same file system): a crash leaves the old or the new file.
BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags);
// An existing target is replaced unless failIfExists (then ERROR_FILE_EXISTS).
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for what we
// may not write, FILE_ATTRIBUTE_NORMAL for a plain file; INVALID_FILE_ATTRIBUTES
// when the path does not exist.
DWORD GetFileAttributes(LPCTSTR path);

// Makes a new folder of a unique name inside the system's folder for temporary files ($TMPDIR,
// else /tmp) that only this user may enter, and gives its path; FALSE with the last error set.
// What goes into it cannot meet a file or link that someone else put there first.
BOOL CreatePrivateTempFolder(CString& folder);

// The folder the program's files live in: $KESTRIN_HOME when set, else the
// folder of the running executable. An absolute path without a trailing separator.
CString GetProgramFolder();
