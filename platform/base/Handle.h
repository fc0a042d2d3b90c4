// Handles of threads, processes and events, and waiting for them.
#pragma once

#include "base/Types.h"

// Opaque and checked: a closed or made-up handle is refused (ERROR_INVALID_HANDLE),
// never followed. Handle values are not reused.
struct HANDLE__;
typedef HANDLE__* HANDLE;

enum : DWORD {
    INFINITE = 0xFFFFFFFF,
    WAIT_OBJECT_0 = 0,
    WAIT_TIMEOUT = 258,
    WAIT_FAILED = 0xFFFFFFFF,
    STILL_ACTIVE = 259,
};

// WAIT_OBJECT_0 when the object is signalled (a thread or process has ended, an
// event is set; an auto-reset event is reset by the wait), WAIT_TIMEOUT after
// the given milliseconds, WAIT_FAILED for a bad handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The object lives on while a thread or process runs or another handle refers to it.
BOOL CloseHandle(HANDLE handle);
