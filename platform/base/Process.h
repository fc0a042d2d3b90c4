// Starting other programs: /Run, DCC helper programs, the installer's final start.
// No shell is involved: the program is started directly with its words.
#pragma once

#include "base/Handle.h"

enum : DWORD { NORMAL_PRIORITY_CLASS = 0x20 };

struct STARTUPINFO {
    DWORD cb;
    DWORD dwFlags;
    WORD wShowWindow;
};
typedef STARTUPINFO* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;  // a second handle to the same process: close both
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Without applicationName the program is the command line's first word: up to
// the closing quote when quoted; otherwise the shortest run of words that names
// an existing file (so an unquoted "c:\Tools dir\x.exe a" works), else the
// first word. With applicationName that is the program, and the command line's
// leading copy of it (quoted or not) is skipped. The rest is split as
// SplitCommandLine does.
//
// Paths: the program and the working folder go through MapPath; a program
// named "x.exe" that does not exist is looked for as "x"; a bare name is looked
// for in the current folder, then along PATH. A parameter written as a Windows
// path ("\" in it, or a drive) that names an existing file or folder is passed
// as this system's path. Other parameters pass unchanged.
//
// The new program gets no descriptors of ours except standard output and error
// (standard input reads nothing) and runs in a session of its own. Returns
// FALSE with the last error set when it cannot be started (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY
// for a bad working folder). Security attributes, handle inheritance, flags,
// environment (the program gets ours) and start-up information are accepted and unused.
BOOL CreateProcess(LPCTSTR applicationName, LPCTSTR commandLine, LPVOID processAttributes,
                   LPVOID threadAttributes, BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                   LPCTSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while it runs; then its exit status, or 128 + the signal that ended it.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
