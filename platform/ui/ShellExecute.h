// Opening documents and web addresses in the viewer the desktop chose for them, through its
// opener (xdg-open); a headless display records them instead.
#pragma once

#include "base/Library.h"
#include "ui/Messages.h"

typedef HMODULE HINSTANCE;

// Failures (results of 32 or less).
enum : int { SE_ERR_FNF = 2, SE_ERR_ASSOCINCOMPLETE = 27, SE_ERR_NOASSOC = 31 };

// The verb is "open" (or none). The file is a web address, a file: URL or a path (Windows
// style, mapped); a path or file: URL that names no existing file gives SE_ERR_FNF without
// asking the opener. Otherwise the opener gets it: SE_ERR_FNF when it found no such file,
// SE_ERR_NOASSOC when there is no opener or nothing to view it with, SE_ERR_ASSOCINCOMPLETE
// when the viewer failed. Another verb gives SE_ERR_NOASSOC. A value above 32 is success.
// The owner, parameters, folder and show flag are accepted and unused: documents take none.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int show);
