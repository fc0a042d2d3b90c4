// Opens a web address, a file: URL or a file in the desktop's browser or viewer (recorded
// instead in headless mode). The address goes to the opener as one argument, never through
// a shell.
#pragma once

#include "base/String.h"

// FALSE when it could not be opened: no such file, no opener, or the opener failed.
BOOL OpenUrl(const CString& url);

// An address a network's text named (a services bot's URL): only web and ftp addresses go to
// the opener; others, and one that fails, get the "URL Error" box.
void OpenNetworkUrl(const CString& url);
