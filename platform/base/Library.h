// Shared libraries (plug-ins): loading, looking up exports, releasing.
#pragma once

#include "base/Types.h"

// Checked handles: a freed or made-up module is refused, never passed to the loader.
struct HMODULE__;
typedef HMODULE__* HMODULE;
// Cast to the export's real type. void(*)() is the one function pointer type
// that converts to any other without a cast warning.
typedef void (*FARPROC)();

// The path goes through MapPath. A bare name that is no file of the current
// folder is looked for where the system keeps its libraries. Loading the same
// library again gives the same handle; each load needs its FreeLibrary.
// On failure: nullptr, last error ERROR_MOD_NOT_FOUND (or ERROR_BAD_EXE_FORMAT
// for a file that is no loadable library), the loader's text as its detail.
HMODULE LoadLibrary(LPCTSTR path);
// nullptr with ERROR_PROC_NOT_FOUND when the library has no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// Path of the running executable (module nullptr) or of a loaded library, cut
// to fit size - 1 characters and terminated; returns the length copied (size
// with ERROR_INSUFFICIENT_BUFFER when cut), 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
