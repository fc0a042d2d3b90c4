// Opens a web address, a file: URL or a file in the desktop's browser or viewer (recorded
// instead in headless mode). The address goes to the opener as one argument, never through
// a shell.
#pragma once

#include "base/String.h"

// FALSE when it could not be opened: no such file, no opener, or the opener failed.
BOOL OpenUrl(const CString& url);
