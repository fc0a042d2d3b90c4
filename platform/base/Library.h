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

// The loaded library whose code or data holds address (a plug-in finding its own module
// whatever its file is called); the count of loads is left as it is. Only
// GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT is
// offered. FALSE with ERROR_MOD_NOT_FOUND when the address lies in no library loaded here.
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
BOOL GetModuleHandleEx(DWORD flags, LPCTSTR address, HMODULE* module);

// Path of the running executable (module nullptr) or of a loaded library, cut
// to fit size - 1 characters and terminated; returns the length copied (size
// with ERROR_INSUFFICIENT_BUFFER when cut), 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
